/*
 * Plays the Facebook and Twitter SDKs on the desktop: log-ins go to the one installed account
 * picker, Facebook events to an analytics log, and tweets into a folder. The Init and log-in
 * callbacks hold a simulator's state only weakly, so an answer that comes after the state is gone
 * is dropped without calling done. Facebook needs Init to have completed before log-in or events
 * work; a tweet needs a confirmed share and a session with a token.
 */
#include "platform/services/social_simulator.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/dispatcher.h"
#include "platform/log/log.h"
#include "platform/services/analytics_log.h"
#include "platform/services/jwt.h"
#include "platform/services/share_sheet.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

SocialAccountPicker& Picker() {
  static SocialAccountPicker picker;
  return picker;
}

}  // namespace

void SetSocialAccountPicker(SocialAccountPicker picker) { Picker() = std::move(picker); }
bool HasSocialAccountPicker() { return static_cast<bool>(Picker()); }

void PickSocialAccount(const std::string& provider,
                       std::function<void(std::optional<SocialAccount>, std::string error)> done) {
  if (!Picker()) {
    LogWarning("social: no account dialog is installed; {} log-in fails", provider);
    Dispatcher::Post([done] { done(std::nullopt, "no sign-in dialog"); });
    return;
  }
  // The error is empty here, so callers can tell a cancelled dialog (no account, no error) from a
  // missing one (no account, an error).
  Picker()(provider, [done](std::optional<SocialAccount> account) { done(std::move(account), {}); });
}

// ---- Facebook ----

FacebookSimulator::FacebookSimulator(std::shared_ptr<AnalyticsLog> analytics) {
  state_->analytics = std::move(analytics);
}

void FacebookSimulator::Init(const std::string& appId, std::function<void()> done) {
  const bool ok = !appId.empty();
  if (!ok) LogWarning("facebook: no app id is set; the SDK stays uninitialised");
  // The initialized flag turns true inside the posted call, so a log-in made before it runs still
  // fails. With an empty app id done is called too, and the flag stays as it was.
  Dispatcher::Post([weak = std::weak_ptr<State>(state_), ok, done = std::move(done)] {
    auto state = weak.lock();
    if (!state) return;
    if (ok) state->initialized = true;
    if (done) done();
  });
}

void FacebookSimulator::ActivateApp() {
  if (state_->initialized && state_->analytics)
    state_->analytics->Append("facebook", "fb_mobile_activate_app");
}

void FacebookSimulator::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                 std::function<void(LoginResult)> done) {
  if (!state_->initialized) {
    Dispatcher::Post([done] { done({"the SDK is not initialised", false}); });
    return;
  }
  PickSocialAccount("facebook.com", [weak = std::weak_ptr<State>(state_), permissions, done](
                                        std::optional<SocialAccount> account, std::string error) {
    auto state = weak.lock();
    if (!state) return;
    if (!error.empty()) return done({error, false});
    // As the SDK does: a cancelled dialog answers without an error and without a token.
    if (!account) return done({{}, true});
    // Only success gets here, so an error or a cancel leaves an earlier session and its
    // permissions in place. The whole requested list is recorded as granted.
    state->session = std::move(account);
    state->permissions = permissions;
    done({});
  });
}

bool FacebookSimulator::LogAppEvent(const std::string& name, double valueToSum) {
  if (!state_->initialized || !state_->analytics) return false;
  return state_->analytics->Append("facebook", name, valueToSum);
}

bool FacebookSimulator::LogPurchase(double amount, const std::string& currency) {
  if (!state_->initialized || !state_->analytics) return false;
  return state_->analytics->Append("facebook", "fb_mobile_purchase", amount, {{"fb_currency", currency}});
}

// ---- Twitter ----

TwitterSimulator::TwitterSimulator(std::string sharedFolder) : shared_(std::move(sharedFolder)) {}

void TwitterSimulator::LogIn(std::function<void(bool ok, std::string error)> done) {
  PickSocialAccount("twitter.com", [weak = std::weak_ptr<std::optional<Session>>(session_), done](
                                       std::optional<SocialAccount> account, std::string error) {
    auto session = weak.lock();
    if (!session) return;
    if (!error.empty()) return done(false, error);
    // A cancel is an error text here, unlike Facebook's separate flag.
    if (!account) return done(false, "cancelled");
    *session = Session{account->id, account->displayName, account->token, account->tokenSecret};
    done(true, {});
  });
}

void TwitterSimulator::Compose(const Session& session, const std::string& imageUri,
                               const std::string& message, const std::vector<std::string>& hashtags,
                               std::function<void(ComposeResult)> done) {
  // The sheet may answer after this call has returned, so what the post needs is copied, and alive
  // tells whether "this" may still be used: KeepPost reads shared_.
  ConfirmShare("twitter", [this, alive = std::weak_ptr<std::optional<Session>>(session_), session, imageUri,
                           message, hashtags, done](ShareChoice choice) {
    // A Post answer that finds the simulator gone ends like Fail, with an error; only Cancel sets
    // cancelled.
    if (choice == ShareChoice::Post && !alive.expired()) {
      KeepPost(session, imageUri, message, hashtags, done);
      return;
    }
    ComposeResult result;
    result.cancelled = choice == ShareChoice::Cancel;
    if (!result.cancelled) result.error = "the post could not be sent";
    Dispatcher::Post([done, result] { done(result); });
  });
}

void TwitterSimulator::KeepPost(const Session& session, const std::string& imageUri,
                                const std::string& message, const std::vector<std::string>& hashtags,
                                std::function<void(ComposeResult)> done) {
  ComposeResult result;
  const std::string kFile = "file://";
  std::filesystem::path image;
  if (!imageUri.empty()) {
    if (imageUri.rfind(kFile, 0) != 0) {
      result.error = "the picture is no file address";
    } else {
      image = imageUri.substr(kFile.size());
      if (!std::filesystem::is_regular_file(image)) result.error = "the picture cannot be read";
    }
  }
  // Each check runs only while the error is empty, so the first failure is the one reported.
  // Hashtags alone are enough for a post.
  if (result.error.empty() && session.token.empty()) result.error = "no session";
  if (result.error.empty() && image.empty() && message.empty() && hashtags.empty())
    result.error = "an empty post";
  if (result.error.empty()) {
    const std::filesystem::path folder =
        (shared_.empty() ? Folders::persistentData() / "Shared" : std::filesystem::path(shared_)) / "twitter";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // 8 random bytes make 16 hex digits, the id shared by the picture, the JSON file and the
    // result.
    const std::string id = jwt::RandomHex(8);
    if (!image.empty()) std::filesystem::copy_file(image, folder / (id + ".png"), ec);
    const nlohmann::json post = {{"user", session.userId},
                                 {"text", message},
                                 {"hashtags", hashtags},
                                 {"picture", image.empty() ? "" : id + ".png"}};
    // A failed copy leaves ec set and the JSON unwritten, so a kept post does not name a picture
    // that was never copied.
    if (ec || !WriteFileAtomically(folder / (id + ".json"), post.dump(2))) {
      result.error = "the post could not be kept";
    } else {
      result.ok = true;
      result.tweetId = id;
    }
  }
  Dispatcher::Post([done, result] { done(result); });
}

}  // namespace engine
