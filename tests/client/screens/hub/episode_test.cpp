// Character episodes over the demo content: the list and its buying rules, the director's own
// stepping, the chat column and the reply choices.

#include <gtest/gtest.h>

#include "client/core/text_format.h"
#include "client/data/constants.h"
#include "client/economy/ui_item_popup.h"
#include "client/screens/hub/hub_story_wiring.h"
#include "client/screens/hub/ui_episode.h"
#include "client/screens/hub/ui_episode_script.h"
#include "client/screens/hub/ui_episode_script_slot.h"
#include "client/screens/hub/ui_episode_select.h"
#include "client/screens/hub/ui_episode_slot.h"
#include "client/story/episode_manager.h"
#include "client/vn/ui_select_slot.h"
#include "platform/app/input.h"
#include "tests/client/screens/hub/demo_hub_fixture.h"

namespace Vantor::testing {
namespace {

// Runs the episode screens against the demo tables with the real wiring between hub, director and
// chat. The hub hooks and the episode manager's screens are global, so they are saved in SetUp and
// put back in TearDown; otherwise the bindings would leak into later tests.
class EpisodeTest : public DemoHubTest {
 protected:
  void SetUp() override {
    DemoHubTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    // Both copies must be taken before BindHubStoryScreens, which is handed the same globals to
    // fill in.
    hub_ = GetHubHooks();
    screens_ = EpisodeManager::GetScreens();
    StoryScreens::Hooks story;
    BindHubStoryScreens(GetHubHooks(), story, EpisodeManager::GetScreens());
  }
  void TearDown() override {
    GetHubHooks() = hub_;
    EpisodeManager::GetScreens() = screens_;
    DemoHubTest::TearDown();
  }
  // Character 3's episodes: 2031 (30 clovers) and 2032 (50, intimacy level 3).
  UIEpisode* OpenList() {
    UIEpisode* list = UIEpisode::Open(3);
    Frames(1);
    return list;
  }
  // Looks a row up by its episode index and gives null when the list has none, so tests that chain
  // a call onto it rely on the demo table holding that episode.
  static UIEpisodeSlot* SlotOf(UIEpisode* list, int index) {
    for (UIEpisodeSlot* s : list->Slots()) {
      if (s->Data().INDEX == index) return s;
    }
    return nullptr;
  }
  static EpisodeManager& em() { return EpisodeManager::Instance(); }
  UIEpisodeScript* chat() { return gm().GetObject<UIEpisodeScript>(); }
  UIEpisodeSelect* replies() { return gm().GetObject<UIEpisodeSelect>(); }
  // Frames until `done`, at most `seconds` of game time.
  template <class F>
  bool GameFramesUntil(F done, double seconds) {
    // Counts 60 frames to a second, so 1.2 seconds is at most 72 frames. The condition is tested
    // before the first frame, and once more on return so that success on the last frame still
    // counts.
    for (int i = 0; i < seconds * 60 && !done(); ++i) Frames(1);
    return done();
  }

 private:
  HubHooks hub_;
  EpisodeManager::Screens screens_;
};

TEST_F(EpisodeTest, TheListShowsOwnedAndLockedEpisodesAndALockedRowIgnoresItsTouch) {
  SignInWith(R"("EPISODE": {"2031": 1}, "ITEM": {"2000": 100})");
  UIEpisode* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Slots().size(), 3U) << "character 3's rows, in table order";
  UIEpisodeSlot* owned = SlotOf(list, 2031);
  UIEpisodeSlot* heart = SlotOf(list, 2032);
  ASSERT_TRUE(owned && heart);
  EXPECT_FALSE(owned->IsLocked());
  EXPECT_TRUE(heart->IsLocked());
  EXPECT_EQ(heart->Title(), FormatText(Bundle(50025), {"2"}));
  heart->OnTouch();
  Frames(1);
  // HasInstance is asked first, so the state is read from a manager that already exists. Either no
  // manager or an idle one proves that the touch started nothing.
  EXPECT_FALSE(EpisodeManager::HasInstance() && em().State() != EpisodeManager::kSTATE::None);
}

TEST_F(EpisodeTest, BuyingAsksForTheIntimacyLevelFirstThenConfirmsAndOnlyConfirmBuys) {
  // 100 clovers cover the price of 50, but intimacy 0 is below the required level 3. The refusal
  // can therefore come from the level alone, and no purchase popup may open.
  SignInWith(R"("ITEM": {"2000": 100}, "INTIMACY": {"3": 0})");
  UIEpisode* list = OpenList();
  UIEpisodeSlot* heart = SlotOf(list, 2032);
  UIEpisodeSlot* first = SlotOf(list, 2031);
  heart->OnTouchBuy();
  Frames(2);
  EXPECT_EQ(ToastText(), FormatText(Bundle(50024), {"3"})) << "even with clovers enough";
  EXPECT_EQ(gm().GetObject<UIItemPopup>(), nullptr);

  first->OnTouchBuy();
  auto* popup = gm().GetObject<UIItemPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), FormatText(Bundle(50014), {"1"}));
  PressBack();
  // Settling lets a request finish if one had been sent, so the ownership check below would notice
  // a purchase made by closing the popup. The cancel path is checked the same way.
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(dm().HasEpisode(2031));
  first->OnTouchBuy();
  gm().GetObject<UIItemPopup>()->OnTouchCancel();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(dm().HasEpisode(2031));

  first->OnTouchBuy();
  gm().GetObject<UIItemPopup>()->OnTouchConfirm();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(dm().HasEpisode(2031));
  // The account began with 100 clovers and episode 2031 costs 30, so exactly one purchase leaves
  // 70.
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), 70);
  EXPECT_FALSE(first->IsLocked());
  EXPECT_EQ(Records(), FreshRecords());
}

TEST_F(EpisodeTest, AnEpisodeStepsARowASecondStandsStillWhileHeldAndEndsWithTheEndButton) {
  SignInWith(R"("EPISODE": {"2041": 1})");
  UIEpisode* list = UIEpisode::Open(4);
  Frames(1);
  UIEpisodeSlot* slot = SlotOf(list, 2041);  // five lines, no choice
  ASSERT_NE(slot, nullptr);
  slot->OnTouch();
  ASSERT_NE(chat(), nullptr);
  EXPECT_EQ(chat()->Title(), FormatText(Bundle(50015), {"1"}) + " " + Bundle(722041));
  ASSERT_TRUE(GameFramesUntil([&] { return !em().IsEnableDirection(); }, 5)) << "the first line typed";
  EXPECT_EQ(em().GetCurrentIndex(), 1);

  // A finger held stops the clock.
  engine::Input::PostPointerDown({360, 300});
  // 150 frames are 2.5 seconds, more than two steps of the one-second clock, so the index would
  // have moved if the held finger did not stop it.
  Frames(150);
  EXPECT_EQ(em().GetCurrentIndex(), 1);
  engine::Input::PostPointerUp({360, 300});
  Frames(1);
  ASSERT_TRUE(GameFramesUntil([&] { return em().GetCurrentIndex() == 2; }, 1.2));
  ASSERT_TRUE(GameFramesUntil([&] { return chat()->IsFinishShown(); }, 30));
  EXPECT_EQ(chat()->Slots().size(), 5U);
  // The director is already idle when the end button appears. The bubbles stay until that button
  // is touched, which is why the slots can still be counted above.
  EXPECT_EQ(em().State(), EpisodeManager::kSTATE::None);

  // The end button fades out and clears the chat for the next episode.
  chat()->OnTouchEnd();
  Frames(120);
  EXPECT_TRUE(chat()->Slots().empty());
  EXPECT_FALSE(chat()->gameObject().activeSelf());
}

TEST_F(EpisodeTest, TheNewestBubbleSitsAtTheBottomAndThePlayersLinesAreOnTheRight) {
  SignInWith(R"("EPISODE": {"2041": 1})");
  SlotOf(UIEpisode::Open(4), 2041)->OnTouch();
  ASSERT_TRUE(GameFramesUntil([&] { return chat()->Slots().size() == 3; }, 20));
  // Gives the column time to lay itself out before positions are read.
  Frames(2);
  const auto& slots = chat()->Slots();
  EXPECT_FALSE(slots[0]->IsRightHand()) << "the character's line";
  EXPECT_TRUE(slots[0]->IsPortraitShown());
  EXPECT_TRUE(slots[1]->IsRightHand()) << "the player's line";
  EXPECT_FALSE(slots[1]->IsPortraitShown());
  // The column is built upwards from the newest bubble at 0. If slots[2] were 100 high and
  // slots[1] 80, then slots[1] would sit at 100 and slots[0] at 180.
  EXPECT_FLOAT_EQ(slots[2]->transform().localPosition.y, 0);
  EXPECT_FLOAT_EQ(slots[1]->transform().localPosition.y, slots[2]->Height());
  EXPECT_FLOAT_EQ(slots[0]->transform().localPosition.y, slots[2]->Height() + slots[1]->Height());
  EXPECT_GT(slots[2]->Height(), UIEpisodeScriptSlot::kCOLLIDER_ADD_SPACE_y);
}

TEST_F(EpisodeTest, RepliesAppearOneByOneAndThePickBecomesThePlayersBubbleAfterTheChatComesBack) {
  SignInWith(R"("EPISODE": {"2031": 1})");
  SlotOf(OpenList(), 2031)->OnTouch();
  // The reply screen does not exist until the director reaches the choice, so the null test must
  // come before Choices() is read.
  ASSERT_TRUE(GameFramesUntil([&] { return replies() != nullptr && !replies()->Choices().empty(); }, 40));
  EXPECT_TRUE(chat()->IsSelectLayout());
  ASSERT_EQ(replies()->Choices().size(), 2U);
  const std::vector<UISelectText*> choices = replies()->Choices();
  EXPECT_FLOAT_EQ(choices[1]->transform().localPosition.y, -UIEpisodeSelect::kSELECT_CELL_SIZE);
  EXPECT_FALSE(choices[0]->IsColliderOn()) << "nothing reacts before all have appeared";
  // A third of a second later the reveal is still running and touches must still be off; they come
  // on together with the end of IsRevealing.
  Frames(20);
  EXPECT_FALSE(choices[0]->IsColliderOn());
  ASSERT_TRUE(GameFramesUntil([&] { return !replies()->IsRevealing(); }, 3));
  EXPECT_TRUE(choices[0]->IsColliderOn());

  // Text, bubble count and position are read before the pick because the pick changes the chat
  // they are compared with.
  const std::string text = choices[0]->Text();
  const std::size_t before = chat()->Slots().size();
  const float oldest = chat()->Slots().front()->transform().localPosition.y;
  choices[0]->OnBtn();
  EXPECT_FALSE(chat()->IsSelectLayout()) << "back to the normal layout before the reply shows";
  ASSERT_EQ(chat()->Slots().size(), before + 1);
  EXPECT_TRUE(chat()->Slots().back()->IsRightHand());
  EXPECT_FLOAT_EQ(chat()->Slots().back()->VoiceTime(), 0);
  // The oldest bubble may rise by no more than the height of the new one, with 1 unit of
  // tolerance: from 300, an 80 high reply must leave it below 381.
  EXPECT_LT(chat()->Slots().front()->transform().localPosition.y, oldest + chat()->Slots().back()->Height() + 1);
  ASSERT_TRUE(GameFramesUntil([&] { return chat()->Slots().size() > before + 1; }, 10));
  // The reply keeps position `before`. back() would no longer do here, as the wait above ended
  // when a further line was added behind it.
  EXPECT_EQ(chat()->Slots()[before]->Text(), text);
}

}  // namespace
}  // namespace Vantor::testing
