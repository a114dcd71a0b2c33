// Story progress: saving the position, finishing episodes and side stories, endings and bad
// endings, bought choices, skips, investigations and the image-choice tutorial reward. A request
// moves lists from the narrower record into the wider one and clears the narrower with a null.

#include <algorithm>

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/achievement_rules.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/story_kinds.h"
#include "client/net/network_manager.h"

namespace Vantor {
namespace {

using Json = NetworkManager::Json;

// Each Build method reads the held records and returns a packet, and the matching Req method
// passes it to ReqUpdateUserData with the callbacks; a few small requests build their packet in
// place. The builders take one time from the caller, so the entries they stamp in a packet agree.
// Counters and item counts go out as new totals computed from the held records, so a packet built
// while another update is still pending can start from an old count. Code that must see the state
// before an update reads it before sending, and achievement reports wait for the success callback.
constexpr int kNORMAL_ENDING = StoryKind::kNormalEnding;
constexpr int kBAD_ENDING = StoryKind::kBadEnding;
constexpr int kSIDE_STORY = StoryKind::kSideStory;
constexpr int kTEXT_IMAGE_SELECT_REWARD = 51021;

// Fills the second list of IndexTimes when there is a single list to stamp.
const std::vector<int> kNone;

// Drops null as well as an empty object, so a list without entries leaves no key in the packet.
void PutIfAny(Json& object, const char* key, Json value) {
  if (!value.empty()) object[key] = std::move(value);
}

// Tests for null rather than empty, matching AddEvidencePrevJson, which returns null when there is
// no new evidence.
void PutEvidencePrev(Json& packet, Json prev) {
  if (!prev.is_null()) packet["EVIDENCE_PREV"] = std::move(prev);
}

}  // namespace

// ---- PACKETs ----

Json NetworkManager::BuildSaveStoryPacket(const FOLLOWING_DATA& f, bool sideStory, std::int64_t now) const {
  // The position fields are written even when they are 0, unlike the lists below, which are left
  // out when empty.
  Json record = Json::object();
  record["INDEX"] = f.INDEX;
  record["TYPE"] = f.TYPE;
  record["SCRIPT_INDEX"] = f.SCRIPT_INDEX;
  record["BAD_INDEX"] = f.BAD_INDEX;
  record["BAD_SCRIPT_INDEX"] = f.BAD_SCRIPT_INDEX;
  record["NEXT_DIR_INDEX"] = f.NEXT_DIR_INDEX;
  PutIfAny(record, "SELECT", IndexTimes(f.SELECT, kNone, now));
  PutIfAny(record, "CUT_SCENE", IndexTimes(f.CUT_SCENE, kNone, now));
  PutIfAny(record, "COMPLETE_STORY", IndexTimes(f.COMPLETE_STORY, kNone, now));
  if (!f.INTIMACY.empty()) {
    Json intimacy = Json::object();
    // These are the points gained since the last finished story, not totals;
    // BuildFinishStoryPacket adds them to the current intimacy later.
    for (const ITEM_DATA& item : f.INTIMACY) AddJson(intimacy, item.INDEX, item.QTY);
    intimacy["DT"] = std::to_string(now);
    record["INTIMACY"] = std::move(intimacy);
  }
  Json packet = Json::object();
  // The record has the same shape for both kinds of story, and the key alone decides which saved
  // position it belongs to.
  packet[sideStory ? "SIDE_FOLLOWING" : "FOLLOWING"] = std::move(record);
  return packet;
}

// Moves what was gathered in FOLLOWING into ROUND and turns the intimacy gains into totals. The
// position advances to NEXT_SCEN_NUMBER, and evidence is looked up both for this direction and for
// the stories completed on the way.
Json NetworkManager::BuildFinishStoryPacket(const DIRECTION_SEQ_DATA& d, std::int64_t now) const {
  const DataManager& dm = DataManager::Instance();
  const FOLLOWING_DATA& f = dm.UserData().FOLLOWING;
  Json round = Json::object();
  round["MAIN_INDEX"] = d.NEXT_SCEN_NUMBER;
  round["COMPLETE_STORY"] = IndexTimes(f.COMPLETE_STORY, kNone, now);
  PutIfAny(round, "SELECT", IndexTimes(f.SELECT, kNone, now));
  PutIfAny(round, "CUT_SCENE", IndexTimes(f.CUT_SCENE, kNone, now));

  Json packet = Json::object();
  packet["FOLLOWING"] = nullptr;
  packet["ROUND"] = std::move(round);
  PutEvidencePrev(packet, AddEvidencePrevJson(d.INDEX, &f.COMPLETE_STORY, now));

  if (!f.INTIMACY.empty()) {
    const int max = dm.GetMaxIntimacyExp();
    Json intimacy = Json::object();
    Json clothes = Json::object();
    for (const ITEM_DATA& item : f.INTIMACY) {
      const int cur = dm.GetCurrentIntimacy(item.INDEX);
      // The stored total is capped, while the outfit lookup below gets the uncapped sum. With a
      // maximum of 100, a current value of 95 and a gain of 10, the packet stores 100 and the
      // lookup sees 105.
      AddJson(intimacy, item.INDEX, std::min(max, cur + item.QTY));
      for (int outfit : dm.GetNewIntimacyClothesList(item.INDEX, cur + item.QTY))
        AddJson(clothes, outfit, now);
    }
    intimacy["DT"] = now;
    packet["INTIMACY"] = std::move(intimacy);
    PutIfAny(packet, "CLOTHES", std::move(clothes));
  }
  return packet;
}

// Closes a playthrough: the lists of ROUND and FOLLOWING are joined into SYNTHESIS, and both
// narrower records are then cleared. FOLLOWING has to be included because its entries have not
// passed through BuildFinishStoryPacket into ROUND yet.
Json NetworkManager::BuildResetMainStoryPacket(const BASE_DIRECTION_SEQ_DATA& e, std::int64_t now) const {
  const USER_DATA& u = DataManager::Instance().UserData();
  const ROUND_DATA& r = u.ROUND;
  const FOLLOWING_DATA& f = u.FOLLOWING;
  Json synthesis = Json::object();
  // Sent as the new total, so 4 finished playthroughs become 5.
  synthesis["COMPLETE_COUNT"] = u.SYNTHESIS.COMPLETE_COUNT + 1;
  if (!r.COMPLETE_STORY.empty())
    synthesis["COMPLETE_STORY"] = IndexTimes(r.COMPLETE_STORY, f.COMPLETE_STORY, now);
  PutIfAny(synthesis, "CUT_SCENE", IndexTimes(r.CUT_SCENE, f.CUT_SCENE, now));
  PutIfAny(synthesis, "SELECT", IndexTimes(r.SELECT, f.SELECT, now));

  Json packet = Json::object();
  packet["FOLLOWING"] = nullptr;
  packet["ROUND"] = nullptr;
  packet["SYNTHESIS"] = std::move(synthesis);
  packet["LAST_ENDING_TYPE"] = e.TYPE;
  PutEvidencePrev(packet, AddEvidencePrevJson(e.INDEX, &f.COMPLETE_STORY, now));
  // Other ending types still set LAST_ENDING_TYPE but leave this counter out of the packet.
  if (e.TYPE == kNORMAL_ENDING) packet["COMPLETE_NORMAL_ENDING_COUNT"] = u.COMPLETE_NORMAL_ENDING_COUNT + 1;
  return packet;
}

Json NetworkManager::BuildFinishSideStoryPacket(const DIRECTION_SEQ_DATA& d, std::int64_t now) const {
  const FOLLOWING_DATA& s = DataManager::Instance().UserData().SIDE_FOLLOWING;
  Json synthesis = Json::object();
  // Just the side story's own index is recorded as complete; the entries in
  // SIDE_FOLLOWING.COMPLETE_STORY serve the evidence lookup below.
  synthesis["COMPLETE_STORY"] = CreateJson(d.INDEX, now);
  PutIfAny(synthesis, "CUT_SCENE", IndexTimes(s.CUT_SCENE, kNone, now));
  Json packet = Json::object();
  packet["SIDE_FOLLOWING"] = nullptr;
  packet["SYNTHESIS"] = std::move(synthesis);
  PutEvidencePrev(packet, AddEvidencePrevJson(d.INDEX, &s.COMPLETE_STORY, now));
  return packet;
}

// Records the bad ending, moves the player back to script 1 and charges for it. A nonzero itemCode
// together with a nonzero qty pays with that item; if either is 0, the price is taken in hearts
// from the configured value.
Json NetworkManager::BuildBadEndingPacket(int badIndex, int itemCode, int qty, std::int64_t now) const {
  const DataManager& dm = DataManager::Instance();
  const USER_DATA& u = dm.UserData();
  Json packet = Json::object();
  packet["ROUND"] = Json{{"COMPLETE_STORY", CreateJson(badIndex, now)}};
  Json following = Json::object();
  following["BAD_INDEX"] = 0;
  following["BAD_SCRIPT_INDEX"] = 0;
  following["SCRIPT_INDEX"] = 1;
  packet["FOLLOWING"] = std::move(following);
  packet["COMPLETE_BAD_ENDING_COUNT"] = u.COMPLETE_BAD_ENDING_COUNT + 1;
  // Restarts the stamp when none is set or when hearts are full, and otherwise keeps the one
  // already running. The packet has not been applied yet, so this count is the one before the
  // spend.
  if (u.HEART.CONSUME_DT == 0 || dm.GetItemCount(Constants::kITEM_HEART) == Constants::kMAX_HEART) {
    packet["HEART"] = Json{{"CONSUME_DT", std::to_string(now)}};
  }
  if (itemCode != 0 && qty != 0) {
    // Passes the count that remains: holding 3 and paying 1 sends 2, from which
    // ConvertToConsumeItem derives the spend of 1.
    ConvertToConsumeItem(packet, CreateJson(itemCode, dm.GetItemCount(itemCode) - qty));
    AddLogJson(packet, kLOG::SpendItem, itemCode, qty);
  } else {
    const int price = dm.GetValue(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING);
    ConvertToConsumeItem(packet,
                         CreateJson(Constants::kITEM_HEART, dm.GetItemCount(Constants::kITEM_HEART) - price));
    AddLogJson(packet, kLOG::SpendHeart, Constants::kITEM_HEART, price);
  }
  PutEvidencePrev(packet, AddEvidencePrevJson(badIndex, nullptr, now));
  return packet;
}

// Ends the playthrough at a bad ending, carrying its lists into SYNTHESIS as a main-story reset
// does. Unlike the other builders it changes the held records, so calling it has an effect even
// before a request is sent.
Json NetworkManager::BuildFailureBadEndingPacket(int badIndex, std::int64_t now) {
  DataManager& dm = DataManager::Instance();
  USER_DATA& u = dm.UserData();
  ROUND_DATA& r = u.ROUND;
  const FOLLOWING_DATA& f = u.FOLLOWING;
  // The index must be in the held list before IndexTimes reads it below, or this ending would not
  // reach SYNTHESIS. The search keeps a repeated attempt from adding it twice.
  if (std::find(r.COMPLETE_STORY.begin(), r.COMPLETE_STORY.end(), badIndex) == r.COMPLETE_STORY.end()) {
    r.COMPLETE_STORY.push_back(badIndex);
  }
  Json synthesis = Json::object();
  synthesis["COMPLETE_STORY"] = IndexTimes(r.COMPLETE_STORY, f.COMPLETE_STORY, now);
  PutIfAny(synthesis, "CUT_SCENE", IndexTimes(r.CUT_SCENE, f.CUT_SCENE, now));
  PutIfAny(synthesis, "SELECT", IndexTimes(r.SELECT, f.SELECT, now));

  Json round = Json::object();
  // ROUND stays an object here instead of becoming null, because it has to carry the restart at
  // index 1 along with the cleared fields.
  round["MAIN_INDEX"] = 1;
  for (const char* key :
       {"SELECT", "COMPLETE_STORY", "CUT_SCENE", "PlayTime", "ConsumeClover", "ConsumeKey"}) {
    round[key] = nullptr;
  }
  Json packet = Json::object();
  packet["FOLLOWING"] = nullptr;
  packet["ROUND"] = std::move(round);
  packet["SYNTHESIS"] = std::move(synthesis);
  packet["COMPLETE_BAD_ENDING_COUNT"] = u.COMPLETE_BAD_ENDING_COUNT + 1;
  packet["LAST_ENDING_TYPE"] = kBAD_ENDING;
  PutEvidencePrev(packet, AddEvidencePrevJson(badIndex, nullptr, now));
  return packet;
}

// ---- requests ----

void NetworkManager::ReqSaveStoryData(const FOLLOWING_DATA& following, Callback callback, Callback failure) {
  // Without the hook the save counts as main story.
  const bool side = m_Hooks.playingSideStory && m_Hooks.playingSideStory();
  ReqUpdateUserData(BuildSaveStoryPacket(following, side, GetCurrentUTCTime()), std::move(callback), true,
                    std::move(failure));
}

void NetworkManager::ReqFinishStory(const DIRECTION_SEQ_DATA& direction, Callback callback, Callback failure) {
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(BuildFinishStoryPacket(direction, GetCurrentUTCTime()),
                    [self, callback = std::move(callback)] {
                      // The hook is optional, and the caller's callback runs whether or not it is
                      // set.
                      if (self && self->m_Hooks.analyticsMultipleRounds)
                        self->m_Hooks.analyticsMultipleRounds();
                      if (callback) callback();
                    },
                    true, std::move(failure));
}

void NetworkManager::ReqResetMainStory(const BASE_DIRECTION_SEQ_DATA& ending,
                                       std::function<void(bool firstCollect)> callback, Callback failure) {
  // Has to be read before the request goes out, because by the time the callback runs the records
  // may already list this ending.
  const bool firstCollect = !DataManager::Instance().HasCompleteStory(ending.INDEX);
  // Copied so that the callback does not depend on the ending reference, which may be gone when
  // the answer arrives.
  const int type = ending.TYPE;
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(BuildResetMainStoryPacket(ending, GetCurrentUTCTime()),
                    [self, type, firstCollect, callback = std::move(callback)] {
                      if (self) {
                        const auto& count = self->m_Hooks.completeEndingCount;
                        // The normal-ending count is read when the callback runs, not when the
                        // packet was built. Without the hook the report still goes out, with 0 for
                        // the collected endings.
                        self->Report(AchievementRules::EndingReset(
                            type, DataManager::Instance().UserData().COMPLETE_NORMAL_ENDING_COUNT,
                            count ? count(kNORMAL_ENDING) : 0));
                      }
                      if (callback) callback(firstCollect);
                    },
                    true, std::move(failure));
}

void NetworkManager::ReqFinishSideStory(const DIRECTION_SEQ_DATA& direction, Callback callback,
                                        Callback failure) {
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(BuildFinishSideStoryPacket(direction, GetCurrentUTCTime()),
                    [self, callback = std::move(callback)] {
                      // With no hook there is no count to judge by, so the report is skipped
                      // altogether.
                      if (self && self->m_Hooks.completeEndingCount) {
                        self->Report(AchievementRules::SideStoryFinished(self->m_Hooks.completeEndingCount(kSIDE_STORY)));
                      }
                      if (callback) callback();
                    },
                    true, std::move(failure));
}

void NetworkManager::ReqBadEnding(int badIndex, int itemCode, int qty, Callback callback, Callback failure) {
  ReqUpdateUserData(BuildBadEndingPacket(badIndex, itemCode, qty, GetCurrentUTCTime()), std::move(callback), true,
                    std::move(failure));
}

void NetworkManager::ReqFailureBadEnding(int badIndex, Callback callback, Callback failure) {
  ReqUpdateUserData(BuildFailureBadEndingPacket(badIndex, GetCurrentUTCTime()), std::move(callback), true,
                    std::move(failure));
}

void NetworkManager::ReqBuySelect(int selectIndex, int itemCode, int qty, Callback callback, Callback failure) {
  // A bought choice is stored as an item with count 1. It is not taken for a spend, since its new
  // count is not below the held one. An itemCode of 0 adds no price entry.
  Json items = CreateJson(selectIndex, 1);
  AddJson(items, itemCode, GetItemQty(itemCode) - qty);
  Json packet = Json::object();
  ConvertToConsumeItem(packet, items);
  AddLogJson(packet, kLOG::BuySelect, itemCode, -qty);
  ReqUpdateUserData(packet, std::move(callback), true, std::move(failure));
}

// Moves to the given scene and clears FOLLOWING without carrying its choices, cut scenes or
// completed stories into ROUND.
void NetworkManager::ReqSkip(int sceneNumber, Callback callback, Callback failure) {
  Json packet = Json::object();
  packet["FOLLOWING"] = nullptr;
  packet["ROUND"] = Json{{"MAIN_INDEX", sceneNumber}};
  ReqUpdateUserData(packet, std::move(callback), true, std::move(failure));
}

void NetworkManager::ReqStartInvestigation(const INVESTIGATION_REWARD_DATA& reward, Callback callback) {
  const USER_DATA& u = DataManager::Instance().UserData();
  Json items = Json::object();
  // Rewards become new totals: holding 5 and gaining 2 sends 7. Positive gains like this go out
  // under ITEM without a CONSUME_ITEM entry.
  for (const ITEM_DATA& item : reward.REWARD) AddJson(items, item.INDEX, GetItemQty(item.INDEX) + item.QTY);
  Json packet = Json::object();
  packet["INVESTIGATION_QTY"] = u.INVESTIGATION_QTY + 1;
  packet["INVESTIGATION_DT"] = std::to_string(GetCurrentUTCTime());
  ConvertToConsumeItem(packet, items);
  AddLogJson(packet, kLOG::Investigation, reward.REWARD);
  AddAdProof(packet);  // a video opens it
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(packet, [self, callback = std::move(callback)] {
    // Runs after the update succeeded, so the top bar is told to refresh once the reward has been
    // accepted.
    if (self) self->NotifyScreen("UITopbar", kSCREEN_CODE::UpdateClover);
    if (callback) callback();
  });
}

void NetworkManager::ReqImageSelectTutorial() {
  // Sent when an animation ends, often while the choice before it is still being bought.
  if (m_UpdatesInFlight > 0) {
    // The reward goes out as a clover total, so it must start from a settled count. With 10
    // clovers, a pending purchase of 3 and a reward of 5, sending now would give 15 instead of 12.
    // The whole method runs again afterwards, so the pending updates and the tutorial flag are
    // checked afresh.
    engine::Ref<NetworkManager> self(this);
    AfterUpdatesSettle([self] {
      if (self) self->ReqImageSelectTutorial();
    });
    return;
  }
  const DataManager& dm = DataManager::Instance();
  const int done = dm.UserData().IMAGE_SELECT_TUTORIAL;
  // Pays the reward once; any nonzero value means it was already given.
  if (done != 0) return;
  Json packet = Json::object();
  packet["IMAGE_SELECT_TUTORIAL"] = done + 1;
  ConvertToConsumeItem(packet, CreateJson(Constants::kITEM_CLOVER,
                                          GetItemQty(Constants::kITEM_CLOVER) +
                                              dm.GetValue(Constants::kIVALUE_TUTORIAL_IMAGE_SELECT_REWARD)));
  ReqUpdateUserData(packet, [] {
    // The popup is looked up when the answer arrives, since the player may have closed it by then.
    if (UIBasePopup* popup = GameManager::Instance().GetObject<UIBasePopup>()) {
      popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
      popup->UpdateUI(kTEXT_IMAGE_SELECT_REWARD, true);
    }
  });
}

}  // namespace Vantor
