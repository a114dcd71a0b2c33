// The call-and-wait task, the update request with its merge, and the client's clock.

#include <cmath>
#include <random>

#include <fmt/format.h>

#include "client/core/game_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/ui_network_progress.h"
#include "client/data/achievement_rules.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/story_kinds.h"
#include "client/net/backend_connection.h"
#include "client/net/network_manager.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {
constexpr int kTEXT_NETWORK_ERROR = 40005;
}  // namespace

// While creation yields null it is tried again on each call, so a backend configured later is
// still picked up. Once made, the same client is handed out until DisposeObject.
std::shared_ptr<engine::CallableClient> NetworkManager::FunctionsInstance() {
  if (!m_FirebaseFunctions) m_FirebaseFunctions = BackendConnection::Instance().CreateFunctions();
  return m_FirebaseFunctions;
}

void NetworkManager::DisposeObject() {
  m_FirebaseFunctions.reset();
  SingletonGameObject<NetworkManager>::DisposeObject();
}

namespace {

// What one call's completion leaves for the polling task.
struct CallRun {
  // Set last by the completion, because the polling task reads the other fields as soon as it sees
  // this one.
  bool finished = false;
  bool isError = false;
  // Stays false for an empty result and for a missing backend, so neither is sent again.
  bool retryable = false;
  std::string result;
};

// A failure of the way there or back, which the same call may overcome; a refusal (a bad token,
// a bad argument) would only be refused again.
bool IsTransient(const std::string& status) {
  return status == "UNAVAILABLE" || status == "DEADLINE_EXCEEDED" || status == "INTERNAL" ||
         status == "UNKNOWN" || status == "ABORTED";
}

// Begin and end have to pair up: RequestFunction calls each once, outside its retry loop. Without
// an indicator the request simply goes on unseen.
void Wait(bool begin) {
  if (!GameManager::HasInstance()) return;
  UINetworkProgress* progress = GameManager::Instance().GetObject<UINetworkProgress>();
  if (progress == nullptr) return;
  if (begin) {
    progress->BeginWait();
  } else {
    progress->EndWait();
  }
}

}  // namespace

// A coroutine that sends the call, polls for its completion, and either leaves the loop or waits
// and sends again, then reports once. The parameters are taken by value because the caller's
// arguments may be gone when it resumes after a co_await.
engine::Task NetworkManager::RequestFunction(std::string functionName, std::optional<nlohmann::json> envelope,
                                             ResultCallback callback) {
  Wait(true);
  // Shared with the completion lambda, which then still has valid storage to write to if the task
  // is destroyed while a call is out.
  auto run = std::make_shared<CallRun>();
  // `attempt` indexes the wait that may follow it. With the default delays of 0.5, 1 and 2 s,
  // attempts 0 to 2 can be followed by a wait and attempt 3 is the last, so a call is sent at most
  // four times. Each pass resets `run`, or an earlier failure would mark a later success as an
  // error.
  for (std::size_t attempt = 0;; ++attempt) {
    *run = CallRun{};
    if (auto functions = FunctionsInstance()) {
      functions->Call(functionName, envelope, [run, functionName](engine::CallableResult r) {
        if (!r.ok) {
          engine::LogWarning("{} failed: {} {}", functionName, r.status, r.message);
          run->isError = true;
          run->retryable = IsTransient(r.status);
        } else if (r.text.empty()) {
          // Nothing to merge and nothing to show: the caller treats it as a failed call.
          engine::LogWarning("{} completed with no result", functionName);
          run->isError = true;
        } else {
          run->result = std::move(r.text);
        }
        run->finished = true;
      });
    } else {
      engine::LogError("{}: no backend is configured", functionName);
      run->isError = true;
      run->finished = true;
    }
    std::function<bool()> done = [run] { return run->finished; };
    co_await engine::Until(done);
    if (!run->retryable || attempt >= m_RetryDelays.size()) break;
    // The same envelope again, request id and all: the backend answers a repeat from its record.
    engine::LogInfo("{}: trying again in {} s", functionName, m_RetryDelays[attempt]);
    co_await engine::Seconds(m_RetryDelays[attempt]);
  }
  // Taken down before the callback, so a request started there raises the indicator anew.
  Wait(false);
  if (callback) callback(run->result, run->isError);
}

void NetworkManager::StartRequest(std::string functionName, std::optional<nlohmann::json> envelope,
                                  ResultCallback callback) {
  StartTask(RequestFunction(std::move(functionName), std::move(envelope), std::move(callback)));
}

std::int64_t NetworkManager::GetCurrentUTCTime() const {
  const std::int64_t server = DataManager::Instance().ServerData().DT;
  const double tick = GameManager::HasInstance() ? GameManager::Instance().TickSeconds() : 0.0;
  // The tick is in seconds and the server time in milliseconds: a DT of 1000000 and a tick of 2.5
  // give 1002500. Without a GameManager the server's time comes back unchanged.
  return server + static_cast<std::int64_t>(std::llround(tick * 1000.0));
}

int NetworkManager::GetItemQty(int itemCode) { return DataManager::Instance().GetItemCount(itemCode); }

namespace {

// The answer holds the stored value of each key the PACKET touched, so a member the PACKET deleted
// is simply missing, which the additive merge would read as "unchanged". Marks each such member
// null again, as the PACKET sent it, so the merge deletes it too.
void RestoreDeletions(NetworkManager::Json& answer, const NetworkManager::Json& packet) {
  for (const auto& [key, value] : packet.items()) {
    // A null at the PACKET's root is passed over as well; only members inside an object are
    // marked.
    if (!value.is_object()) continue;
    const auto it = answer.find(key);
    if (it == answer.end() || !it->is_object()) continue;
    for (const auto& [member, sent] : value.items()) {
      // With PACKET {"A":{"x":null,"y":2}} and answer {"A":{"y":2}}, "x" is added back as null. A
      // member the answer does hold keeps the answer's value.
      if (sent.is_null() && !it->contains(member)) (*it)[member] = nullptr;
    }
    // Descends with the matching pair, so deletions at deeper levels are found too.
    RestoreDeletions(*it, value);
  }
}

}  // namespace

std::string NetworkManager::NewRequestId() {
  // Seeded once, on the first call. Two 64-bit draws, each padded to 16 hex digits, give an id of
  // 32 characters whatever their values.
  static std::mt19937_64 random{std::random_device{}()};
  return fmt::format("{:016x}{:016x}", random(), random());
}

// Builds the envelope once, so the channel's retries resend the same DT and request id, and counts
// the request as in flight until its completion handler ends.
void NetworkManager::ReqUpdateUserData(const Json& packet, Callback callback, bool overwrite, Callback failure) {
  const DataManager& dm = DataManager::Instance();
  nlohmann::json envelope = {{"UUID", BackendConnection::Instance().GetUUID()},
                             {"DT", std::to_string(dm.UserData().DT)},
                             {"PACKET", packet.dump()},
                             {"REQUEST_ID", NewRequestId()}};
  engine::Ref<NetworkManager> self(this);
  // Raised before the start, so that even an answer arriving at once finds its own count to take
  // down.
  ++m_UpdatesInFlight;
  StartRequest(kFUNC_UPDATE_USER_DATA, std::move(envelope),
               [self, overwrite, packet, callback = std::move(callback), failure = std::move(failure)](
                   const std::string& result, bool isError) {
                 // Once the manager is gone, neither `callback` nor `failure` runs.
                 if (!self) return;
                 // After the merge and the callback, whichever way the request ends.
                 struct Settle {
                   const engine::Ref<NetworkManager>& owner;
                   // Runs on each way out of the handler below. If a failed update left the count
                   // raised, the requests queued by AfterUpdatesSettle would never be sent.
                   // `owner` is tested again because a callback may have ended the manager.
                   ~Settle() {
                     if (owner) owner->UpdateSettled();
                   }
                 } settle{self};
                 auto fail = [&] {
                   if (failure) failure();
                 };
                 if (isError) {
                   // The retries are spent: say so, or the player's tap seems to do nothing.
                   self->ShowErrorPopup(kTEXT_NETWORK_ERROR, {});
                   fail();
                   return;
                 }
                 // IsResultError has dealt with the popup by now, so no second one is shown here.
                 if (self->IsResultError(result)) {
                   fail();
                   return;
                 }
                 // With exceptions turned off, malformed text parses to a discarded value, which
                 // the object test then turns away.
                 Json answer = Json::parse(result, nullptr, false);
                 if (!answer.is_object()) {
                   engine::LogWarning("{}: the answer is no object; nothing merged", kFUNC_UPDATE_USER_DATA);
                   self->ShowErrorPopup(kTEXT_NETWORK_ERROR, {});
                   fail();
                   return;
                 }
                 // The merge comes before `callback`, which may read the new records. When
                 // `overwrite` is false the records stay as they are and `callback` still runs.
                 if (overwrite) {
                   RestoreDeletions(answer, packet);
                   self->ResUpdateUserData(answer.dump());
                 }
                 if (callback) callback();
               });
}

void NetworkManager::AfterUpdatesSettle(Callback send) {
  // With nothing in flight `send` runs inside this call; otherwise it is queued in order of
  // arrival.
  if (m_UpdatesInFlight == 0) {
    send();
    return;
  }
  m_AfterUpdates.push_back(std::move(send));
}

void NetworkManager::UpdateSettled() {
  if (m_UpdatesInFlight > 0) --m_UpdatesInFlight;
  // Only the last outstanding answer releases the queue: with two updates under way, the first
  // takes the count from 2 to 1 and returns here.
  if (m_UpdatesInFlight > 0 || m_AfterUpdates.empty()) return;
  // Moved out before running, because a `send` may start an update and queue more work, and
  // growing the vector being walked would invalidate the loop's iterators. Such newcomers wait for
  // a later settling.
  auto waiting = std::move(m_AfterUpdates);
  m_AfterUpdates.clear();
  for (auto& send : waiting) send();
}

void NetworkManager::ResUpdateUserData(std::string_view result) {
  DataManager& dm = DataManager::Instance();
  // Has to come before the notices and achievement checks, which would otherwise work from the old
  // records. The returned flags tell which follow-ups this answer calls for.
  const UpdateMergeResult merged = dm.MergeUpdate(result);
  if (merged.hadEvidencePrev) {
    PreferenceManager::Instance().SaveInt(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY, 1);
    NotifyScreen("UIEvidence", kSCREEN_CODE::Refresh);
    NotifyScreen("UILobby", kSCREEN_CODE::NewEvidence);
  }
  if (merged.clothes && m_Hooks.analyticsBuyClothes) m_Hooks.analyticsBuyClothes(*merged.clothes);
  NotifyScreen("UITopbar", kSCREEN_CODE::UpdateKey);
  NotifyScreen("UITopbar", kSCREEN_CODE::UpdateClover);
  NotifyScreen("UITopbar", kSCREEN_CODE::UpdateHeart);
  AfterMergeAchievements(merged.hadCompleteBadEndingCount, merged.hadConsumeItem);
}

// Reads totals from the merged records. The flags limit each check to answers that touched its
// part, so an unrelated update reports nothing.
void NetworkManager::AfterMergeAchievements(bool hadCompleteBadEndingCount, bool hadConsumeItem) {
  const auto& report = m_Hooks.reportAchievement;
  if (!report) return;
  const DataManager& dm = DataManager::Instance();
  if (hadCompleteBadEndingCount) {
    const int collected = m_Hooks.completeEndingCount ? m_Hooks.completeEndingCount(StoryKind::kBadEnding) : 0;
    const int inStory = m_Hooks.storyBadEndingCount ? m_Hooks.storyBadEndingCount() : 0;
    Report(AchievementRules::BadEndings(dm.UserData().COMPLETE_BAD_ENDING_COUNT, collected, inStory));
  }
  if (hadConsumeItem) Report(AchievementRules::KeysSpent(dm.GetConsumeItemCount(Constants::kITEM_KEY)));
}

void NetworkManager::Report(const std::vector<kACHIEVEMENT>& achievements) const {
  if (!m_Hooks.reportAchievement) return;
  for (const kACHIEVEMENT key : achievements) m_Hooks.reportAchievement(key);
}

void NetworkManager::NotifyScreen(std::string_view screen, kSCREEN_CODE code) {
  if (GameManager::HasInstance()) GameManager::Instance().Notify(screen, NotifyCode(code));
}

}  // namespace Vantor
