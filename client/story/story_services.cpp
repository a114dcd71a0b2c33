/*
 * Passes the story screens' requests on to the singletons that serve them, and keeps no state but
 * the director reference, which must outlive this object. Request callbacks are moved into the
 * network or ad call, so the caller learns the outcome only through them. Event and achievement
 * names arrive as plain strings and are matched here; one that matches nothing is logged and
 * dropped.
 */
#include "client/story/story_services.h"

#include "client/bridges/achievement_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/core/game_manager.h"
#include "client/data/game_enums.h"
#include "client/economy/ui_item_popup.h"
#include "client/net/network_manager.h"
#include "client/story/script_manager.h"
#include "client/story/tutorial_manager.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

// Narrows the ad facade's states to the results the story handles. A free reward counts as a
// watched ad, and a state without a case of its own becomes Failed, so none is left unmapped.
kAD_RESULT ToAdResult(Fablemint::AppLovinManager::kSTATE state) {
  using kSTATE = Fablemint::AppLovinManager::kSTATE;
  switch (state) {
    case kSTATE::Rewarded:
    case kSTATE::FreeRewarded:
      return kAD_RESULT::Rewarded;
    case kSTATE::Cancel:
      return kAD_RESULT::Skipped;
    case kSTATE::NotLoaded:
    case kSTATE::NotInit:
      return kAD_RESULT::NotLoaded;
    default:
      return kAD_RESULT::Failed;
  }
}

}  // namespace

void StoryServices::RequestBuySelect(int selectIndex, int itemCode, int qty, Done done, Done failed) {
  NetworkManager::Instance().ReqBuySelect(selectIndex, itemCode, qty, std::move(done), std::move(failed));
}

void StoryServices::RequestSkip(int sceneNumber, Done done, Done failed) {
  NetworkManager::Instance().ReqSkip(sceneNumber, std::move(done), std::move(failed));
}

void StoryServices::RequestNickname(const std::string& nick, bool firstInput, Done done, Done failed) {
  NetworkManager::Instance().ReqInputNickName(nick, firstInput, std::move(done), std::move(failed));
}

void StoryServices::RequestImageChoiceTutorial() { NetworkManager::Instance().ReqImageSelectTutorial(); }

void StoryServices::ShowRewardedAd(std::function<void(kAD_RESULT)> result) {
  Fablemint::AppLovinManager::Instance().ShowRewardedVideo(
      [result = std::move(result)](Fablemint::AppLovinManager::kSTATE state) {
        // An empty callback is allowed: the outcome is then dropped.
        if (result) result(ToAdResult(state));
      });
}

void StoryServices::PlayTimeAttackTutorial() {
  // PlayTutorial itself does nothing when tutorials are off or this tour is done, so callers need
  // not check.
  TutorialManager::Instance().PlayTutorial(TutorialManager::kTYPE::TimeAttack);
}

void StoryServices::ReportChoiceEvent(const std::string& name, const SELECT_DATA& choice) {
  // Names are compared exactly, case included, and only SELECT_INDEX of the choice is passed on.
  if (name == "choice") {
    m_Director.SelectNormalChoiceAnalytics(choice.SELECT_INDEX);
  } else if (name == "purchase") {
    m_Director.SelectNormalPurchaseAnalytics(choice.SELECT_INDEX);
  } else if (name == "image_choice") {
    m_Director.SelectImgChoiceAnalytics(choice.SELECT_INDEX);
  } else if (name == "image_purchase") {
    m_Director.SelectImgPurchaseAnalytics(choice.SELECT_INDEX);
  } else {
    engine::LogWarning("story: no analytics event for choice event \"{}\"", name);
  }
}

void StoryServices::ReportAchievement(const std::string& name) {
  const auto key = EnumFromName<kACHIEVEMENT>(name);
  if (!key) {
    engine::LogWarning("story: no achievement named \"{}\"", name);
    return;
  }
  AchievementManager::Instance().ReportProgress(*key);
}

void StoryServices::PopItemPopup() { GameManager::Instance().Pop<UIItemPopup>(); }

}  // namespace Vantor
