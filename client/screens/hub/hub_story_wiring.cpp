/*
 * Connects the story code to the hub's screens by filling in callbacks, so that code can open them
 * without naming their classes. Nothing opens at binding time; a screen is pushed when its
 * callback runs.
 */
#include "client/screens/hub/hub_story_wiring.h"

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/screens/hub/ui_credit.h"
#include "client/screens/hub/ui_episode_script.h"
#include "client/screens/hub/ui_episode_select.h"
#include "client/screens/hub/ui_first_collect_ending.h"
#include "client/screens/hub/ui_side_story.h"
#include "client/story/episode_manager.h"
#include "client/story/tutorial_manager.h"
#include "platform/log/log.h"

namespace Vantor {

// Sets two of the hub's hooks, pushSideStory and playTutorial, and leaves the others as they were.
void BindHubStoryScreens(HubHooks& hub, StoryScreens::Hooks& story, EpisodeManager::Screens& episodes) {
  episodes.script = []() -> UIBaseScript* {
    return GameManager::Instance().Push<UIEpisodeScript>(Constants::kPREFAB_UI_EPISODE_SCRIPT);
  };
  episodes.select = []() -> UIBaseSelect* {
    return GameManager::Instance().Push<UIEpisodeSelect>(Constants::kPREFAB_UI_EPISODE_SELECT);
  };
  hub.pushSideStory = [] { GameManager::Instance().Push<UISideStory>(Constants::kPREFAB_UI_SIDE_STORY); };
  hub.playTutorial = [](std::string_view name) {
    // The hook passes a plain name, which has to match a kTYPE name; an unknown one is logged and
    // no tour starts.
    const auto tuto = EnumFromName<TutorialManager::kTYPE>(name);
    if (!tuto) {
      engine::LogWarning("tutorial: no tour named \"{}\"", name);
      return;
    }
    TutorialManager::Instance().PlayTutorial(*tuto);
  };
  story.pushCredit = [](const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done) {
    auto* credit = GameManager::Instance().Push<UICredit>(Constants::kPREFAB_UI_CREDIT, std::move(done));
    // False tells the caller that no screen was opened. UpdateUI needs the pushed object, so the
    // ending is filled in after the push.
    if (credit == nullptr) return false;
    credit->UpdateUI(ending);
    return true;
  };
  story.pushFirstCollect = [](const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done) {
    auto* card = GameManager::Instance().Push<UIFirstCollectEnding>(Constants::kPREFAB_UI_FIRST_COLLECT_ENDING,
                                                                     std::move(done));
    // The same contract as pushCredit: false when the push gives no card, true once it has been
    // filled.
    if (card == nullptr) return false;
    card->UpdateUI(ending);
    return true;
  };
}

}  // namespace Vantor
