// The director's rules for choices, bad endings and the hearts that buy the way back.

#include <algorithm>

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/ui_item_popup.h"
#include "client/net/network_manager.h"
#include "client/rules/row_walk.h"
#include "client/rules/story_rules.h"
#include "client/story/script_manager.h"
#include "client/story/ui_intimacy_popup.h"
#include "client/vn/ui_script_option.h"

namespace Vantor {

// ---- taking a choice ----

void ScriptManager::AddSelect(const SELECT_DATA& data) {
  FOLLOWING_DATA& following = Following();
  following.SELECT.push_back(data.SELECT_INDEX);
  // A quantity of 0 means the choice has no effect on intimacy: nothing is recorded and no popup
  // appears. A negative quantity is recorded like a positive one.
  if (data.INTIMACY.QTY != 0) {
    following.INTIMACY.push_back(data.INTIMACY);
    if (auto* popup = GameManager::Instance().Push<UIIntimacyPopup>(Constants::kPREFAB_UI_INTIMACY_POPUP)) {
      popup->UpdateUI(data.INTIMACY.INDEX);
    }
  }
  // Reported only for the one choice kFIRST_SELECT_INDEX, and only while COMPLETE_COUNT is still
  // 0.
  if (DataManager::Instance().UserData().SYNTHESIS.COMPLETE_COUNT == 0 &&
      data.SELECT_INDEX == kFIRST_SELECT_INDEX) {
    AnalyticsManager::Instance().FirstCloverUse();
  }
}

void ScriptManager::SelectIndex(int moveIndex, int dirIndex) {
  const auto step = RowWalk::AfterChoice([this](int k) { return GetEpisodeData<EPISODE_DATA>(k); }, moveIndex);
  // Must run before MoveToSelect: GetCurrentIndex still gives the row where the choice was made,
  // and that is the position kept with the bad ending.
  if (step.badIndex != 0) AddBadEnding(step.badIndex, GetCurrentIndex());
  // The log takes the row the choice points at, which need not be step.next, the row played next.
  if (const EPISODE_DATA* target = GetEpisodeData<EPISODE_DATA>(moveIndex)) {
    AddLog(target->CHARACTER.CHAR_CODE, VNScriptManager::GetScript(moveIndex));
  }
  SetNextDirectionIndex(dirIndex);
  if (!MoveToSelect(step.next, step.scriptType)) FinishEpisode(false);
}

void ScriptManager::AddBadEnding(int badIndex, int scriptIndex) {
  FOLLOWING_DATA& following = DataManager::Instance().UserData().FOLLOWING;
  // Overwrites any earlier bad ending. The heart and failure requests below read BAD_INDEX from
  // here, so it has to be set before the offer is made.
  following.BAD_INDEX = badIndex;
  following.BAD_SCRIPT_INDEX = scriptIndex;
}

void ScriptManager::SetNextDirectionIndex(int dirIndex) {
  // 0 stands for no redirection and leaves a direction set by an earlier choice in place.
  if (dirIndex != 0) DataManager::Instance().UserData().FOLLOWING.NEXT_DIR_INDEX = dirIndex;
}

bool ScriptManager::IsImageSelect(int selectIndex) const {
  const SELECT_DATA* choice = FindSelect(selectIndex);
  // An index that matches no choice counts as one without a picture.
  return choice != nullptr && !choice->IMAGE.empty();
}

int ScriptManager::GetImageSelectCount() const {
  return static_cast<int>(std::count_if(m_ListOfSelect.begin(), m_ListOfSelect.end(),
                                        [](const SELECT_DATA& c) { return !c.IMAGE.empty(); }));
}

bool ScriptManager::IsHiddenSelectOpen(const SELECT_DATA& /*choice*/) const {
  const DataManager& dm = DataManager::Instance();
  // The choice itself is not looked at, so all hidden choices open together, judged from the
  // player's data, the story lists and two configured minimums.
  return StoryRules::HiddenChoiceOpen(dm.UserData(), m_ListOfEndingSeq, m_ListOfBadEnding, m_ListOfDirectionSeq,
                                      dm.GetValue(Constants::kIVALUE_MIN_BAD_ENDING_COUNT_FOR_HIDDEN),
                                      dm.GetValue(Constants::kIVALUE_MIN_USED_CLOVER_FOR_HIDDEN));
}

// ---- bad ending and hearts ----

void ScriptManager::ShowBadEndingResult() {
  m_bPause = true;  // until the player answers the offer
  engine::Ref<ScriptManager> self(this);
  auto failed = [self] {
    if (self) self->OnClosingFailed();
  };
  // The position is saved before anything is offered, so the offer appears only after a successful
  // save; a failed one goes to OnClosingFailed instead.
  SaveFollowingData([self, failed] {
    if (!self) return;
    self->m_bClosing = false;  // saved; the offer waits for the player, not for a request
    GameManager::Instance().Notify<UIScriptOption>(UIScriptOption::kNOTIFY::ApplyBadEndingDepth);
    const int hearts = DataManager::Instance().GetValue(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING);
    // The price is read when the save is answered, and the popup's three outcomes each lead to one
    // handler; another result would do nothing.
    self->PushHeartOffer(kTEXT_USE_HEART, Constants::kITEM_HEART, hearts, [self](int result) {
      if (!self) return;
      if (result == static_cast<int>(UIItemPopup::kRESULT::Cancel)) self->OnCancelUseHeart();
      if (result == static_cast<int>(UIItemPopup::kRESULT::Confirm)) self->OnConfirmUseHeart();
      // Put away with the back key: the next touch on the story brings the offer back.
      if (result == static_cast<int>(UIItemPopup::kRESULT::Escape)) self->Resume();
    });
  }, failed);
}

void ScriptManager::PushHeartOffer(int textCode, int itemCode, int amount, std::function<void(int)> result) {
  auto* popup = GameManager::Instance().Push<UIItemPopup>(Constants::kPREFAB_UI_ITEM_POPUP);
  if (popup == nullptr) {
    // The position is saved; without the offer the player goes back to the lobby and resumes later.
    AbandonToLobby("no item popup for the heart offer");
    return;
  }
  // The popup's result travels on as an int, so callers compare it with kRESULT values cast the
  // same way.
  popup->UpdateUI(textCode, kTEXT_HEART_AMOUNT, itemCode, amount,
                  [result = std::move(result)](UIItemPopup::kRESULT r) { result(static_cast<int>(r)); });
}

void ScriptManager::OnCancelUseHeart() {
  GameManager::Instance().Notify<UIScriptOption>(UIScriptOption::kNOTIFY::ApplyDefaultDepth);
  // Marks the story as closing while the request runs. Success ends in DisposeUI, failure in
  // OnClosingFailed.
  m_bClosing = true;
  engine::Ref<ScriptManager> self(this);
  NetworkManager::Instance().ReqFailureBadEnding(
      DataManager::Instance().UserData().FOLLOWING.BAD_INDEX,
      [self] {
        if (self) self->DisposeUI();
      },
      [self] {
        if (self) self->OnClosingFailed();  // the next touch brings the offer back
      });
}

void ScriptManager::OnConfirmUseHeart() {
  // Takes back the ApplyBadEndingDepth sent when the offer was made; refusing does the same.
  GameManager::Instance().Notify<UIScriptOption>(UIScriptOption::kNOTIFY::ApplyDefaultDepth);
  DataManager& dm = DataManager::Instance();
  // The request spends the whole price, so the whole price is asked for.
  const int price = dm.GetValue(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING);
  engine::Ref<ScriptManager> self(this);
  // A price of 3 needs 3 hearts, and a price of 0 still needs one because of the lower bound.
  if (dm.HasItem(Constants::kITEM_HEART, std::max(price, 1), false)) {
    NetworkManager::Instance().ReqBadEnding(
        dm.UserData().FOLLOWING.BAD_INDEX, 0, 0,
        [self] {
          if (self) self->ReplayAfterHearts();
        },
        [self] {
          if (self) self->OnClosingFailed();  // the next touch brings the offer back
        });
    return;
  }
  // Too few hearts lead to a second offer, priced in clover. Every outcome of it, refusal
  // included, goes to OnConfirmBuyHeart, which sorts them out.
  PushHeartOffer(kTEXT_BUY_HEART, Constants::kITEM_CLOVER, dm.GetValue(Constants::kIVALUE_HEART_PRICE),
                 [self](int result) {
                   if (self) self->OnConfirmBuyHeart(result);
                 });
}

void ScriptManager::OnConfirmBuyHeart(int result) {
  // Anything but buying leaves the offer; the next touch on the story brings it back.
  if (result != static_cast<int>(UIItemPopup::kRESULT::Confirm)) {
    Resume();
    return;
  }
  DataManager& dm = DataManager::Instance();
  const int price = dm.GetValue(Constants::kIVALUE_HEART_PRICE);
  // Too little clover ends like a refusal: the story resumes and nothing is sent.
  if (!dm.HasItem(Constants::kITEM_CLOVER, price, true)) {
    Resume();
    return;
  }
  engine::Ref<ScriptManager> self(this);
  // Shared by both requests below, so a failure at either step ends the same way.
  auto failed = [self] {
    if (self) self->OnClosingFailed();  // the next touch brings the offer back
  };
  // Two requests in sequence: the clover is exchanged for a heart first, and only a successful
  // exchange sends the bad ending request. Sent side by side, the second could arrive before the
  // heart is there.
  NetworkManager::Instance().ReqExchangeItem(
      Constants::kITEM_CLOVER, price, Constants::kITEM_HEART, 1,
      [self, failed] {
        if (!self) return;
        NetworkManager::Instance().ReqBadEnding(
            DataManager::Instance().UserData().FOLLOWING.BAD_INDEX, Constants::kITEM_HEART, 1,
            [self] {
              if (self) self->ReplayAfterHearts();
            },
            failed);
      },
      failed);
}

// Both ways of paying meet here, with hearts already owned or with one just bought, and only after
// the backend has accepted the bad ending request.
void ScriptManager::ReplayAfterHearts() { PlayGame(false, 0); }

// ---- analytics of choices ----

void ScriptManager::ReportChoice(const char* event, int selectIndex) {
  // The event is looked up by its spelling among the kTYPE names. An unknown name, or no current
  // direction, sends nothing and logs nothing.
  const auto type = EnumFromName<AnalyticsManager::kTYPE>(event);
  if (!type || m_CurrentDirectionSeqData == nullptr) return;
  AnalyticsManager::Instance().Select(*type, m_CurrentDirectionSeqData->DIRECTION_FILE, GetCurrentIndex(),
                                      selectIndex,
                                      DataManager::Instance().UserData().SYNTHESIS.COMPLETE_COUNT);
}

// This and the three methods after it differ only in the event name, which must match a kTYPE
// enumerator exactly; renaming an enumerator would silence its report without a build error.
void ScriptManager::SelectImgPurchaseAnalytics(int selectIndex) {
  ReportChoice("SELECT_IMG_PURCHASE", selectIndex);
}
void ScriptManager::SelectImgChoiceAnalytics(int selectIndex) {
  ReportChoice("SELECT_IMG_CHOICE", selectIndex);
}
void ScriptManager::SelectNormalPurchaseAnalytics(int selectIndex) {
  ReportChoice("SELECT_NORMAL_PURCHASE", selectIndex);
}
void ScriptManager::SelectNormalChoiceAnalytics(int selectIndex) {
  ReportChoice("SELECT_NORMAL_CHOICE", selectIndex);
}

}  // namespace Vantor
