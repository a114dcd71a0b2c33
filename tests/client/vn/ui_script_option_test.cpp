/*
 * Exercises the buttons beside the talk box: auto play, skip, give up and log. Auto changes the
 * director's mode directly, while skip and give up go through a shared popup that the test answers
 * with OnBtnYes or OnBtnNo. Skip also waits for the backend, and only an accepted request stores
 * the preference and moves the story.
 */
#include "client/vn/ui_script_option.h"

#include <gtest/gtest.h>

#include "client/core/preference_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/vn/ui_script_log.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UIScriptOptionTest : public testing::StoryScreenTest {
 protected:
  void SetUp() override {
    StoryScreenTest::SetUp();
    // The popup is pushed first because skip and the back key put their questions into it, and the
    // tests answer through this pointer.
    popup = gm().Push<UIBasePopup>(Initialization::kPOPUP);
  }
  UIScriptOption* Push() {
    auto* option = gm().Push<UIScriptOption>(Constants::kPREFAB_UI_SCRIPT_OPTION);
    EXPECT_NE(option, nullptr);
    return option;
  }
  UIBasePopup* popup = nullptr;
};

TEST_F(UIScriptOptionTest, AutoCyclesThroughFastAutoOnlyAfterAFinishedPlaythrough) {
  UIScriptOption* option = Push();
  // The face number follows the numeric value of the director's mode, 0 being None.
  EXPECT_EQ(option->AutoFace(), 0);
  std::vector<kAUTO> seen;
  for (int i = 0; i < 3; ++i) {
    option->OnTouchAuto();
    seen.push_back(director->autoMode);
    EXPECT_EQ(option->AutoFace(), static_cast<int>(director->autoMode));
  }
  EXPECT_EQ(seen, (std::vector<kAUTO>{kAUTO::Auto, kAUTO::None, kAUTO::Auto}));

  // The loop above ended on Auto, so the mode is put back for the second cycle to start from None.
  director->autoMode = kAUTO::None;
  data().UserData().SYNTHESIS.COMPLETE_COUNT = 1;
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    option->OnTouchAuto();
    seen.push_back(director->autoMode);
  }
  EXPECT_EQ(seen, (std::vector<kAUTO>{kAUTO::Auto, kAUTO::FastAuto, kAUTO::None}));
}

TEST_F(UIScriptOptionTest, SkipShowsForReplaysOfTheOpeningAndAsksOnlyOnce) {
  EXPECT_FALSE(Push()->IsSkipShown()) << "never finished: no skip";
  gm().Pop<UIScriptOption>();
  // The popped screen gets a frame to go away before a new one is pushed.
  Frames(1);
  // Both values are set before the push, since the check follows it directly with no frame in
  // between.
  data().UserData().SYNTHESIS.COMPLETE_COUNT = 1;
  data().UserData().ROUND.MAIN_INDEX = 1;
  UIScriptOption* option = Push();
  EXPECT_TRUE(option->IsSkipShown());

  option->OnTouchSkip();
  EXPECT_TRUE(services->calls.empty()) << "the popup asks first";
  popup->OnBtnNo();
  EXPECT_TRUE(services->calls.empty());
  option->OnTouchSkip();
  popup->OnBtnYes();
  ASSERT_EQ(services->calls, std::vector<std::string>{"skip 3"});
  EXPECT_FALSE(PreferenceManager::Instance().HasKey(Constants::kPREF_KEY_SKIP)) << "nothing stored before the answer";
  EXPECT_EQ(director->skips, 0);
  // A rejected request must leave no trace: nothing is stored, the story is not skipped, and the
  // button can ask again.
  services->Reject();
  EXPECT_FALSE(PreferenceManager::Instance().HasKey(Constants::kPREF_KEY_SKIP));
  option->OnTouchSkip();
  popup->OnBtnYes();
  ASSERT_EQ(services->calls, (std::vector<std::string>{"skip 3", "skip 3"})) << "the button answers again";
  services->Accept();
  EXPECT_EQ(PreferenceManager::Instance().LoadString(Constants::kPREF_KEY_SKIP), "Skip");
  EXPECT_EQ(director->skips, 1);

  // The popup is left alone this time. The third request goes out on the touch itself because the
  // preference is now stored.
  option->OnTouchSkip();
  EXPECT_EQ(services->calls.size(), 3u) << "later skips run without asking";
}

TEST_F(UIScriptOptionTest, TheBackKeyAsksToGiveUp) {
  UIScriptOption* option = Push();
  option->Notify(UIScriptOption::kNOTIFY::ApplyBadEndingDepth);
  EXPECT_EQ(option->GiveUpDepth(), 100);
  PressBack();
  // Asking to give up lowers the depth from 100, set by ApplyBadEndingDepth, to 51, and pauses the
  // story until the popup is answered.
  EXPECT_EQ(option->GiveUpDepth(), 51);
  EXPECT_EQ(director->pauses, 1);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  popup->OnBtnNo();
  EXPECT_EQ(director->resumes, 1);
  EXPECT_TRUE(director->finishes.empty());
  // The handler is called directly this time. Yes finishes the story, where No only resumed it.
  option->OnEscapeEvent();
  popup->OnBtnYes();
  EXPECT_EQ(director->finishes, std::vector<bool>{true});

  option->OnTouchLog();
  EXPECT_TRUE(gm().HasKey<UIScriptLog>());
}

}  // namespace
}  // namespace Vantor
