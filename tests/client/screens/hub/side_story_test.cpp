// Side stories: when a story can be bought, the list and its slots, and the popup's buy, play and
// drop-the-other-story paths over the demo content and the backend.

#include <gtest/gtest.h>

#include "client/core/text_format.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/screens/hub/side_story_texts.h"
#include "client/screens/hub/ui_side_story.h"
#include "client/screens/hub/ui_side_story_popup.h"
#include "client/screens/hub/ui_side_story_slot.h"
#include "tests/client/screens/hub/demo_hub_fixture.h"
#include "tests/support/engine_test.h"

namespace Vantor::testing {
namespace {

using kSTATE = UISideStorySlot::kSTATE;

// Builds a table row that always has index 1043, which is what lets the "owned" case match its
// SIDE_STORY record. Each need becomes an entry of its own in NEED_INDEX, and an empty list leaves
// the row without conditions.
DIRECTION_SEQ_DATA Row(int needType, std::vector<int> needs, int scene = 3) {
  DIRECTION_SEQ_DATA row;
  row.INDEX = 1043;
  row.SCEN_NUMBER = scene;
  row.NEED_TYPE = needType;
  for (int n : needs) row.NEED_INDEX.push_back({n});
  return row;
}

class SideStoryRuleTest : public engine::testing::EngineTest {};

// One fulfilled need is enough: with {1051, 1052}, finishing 1052 alone makes the row buyable. The
// need type picks the kind of record searched: finished stories for 1, 2, 6 and 7, cut scenes for
// 3 and choices for 4. An unknown type or an empty list stays locked, and ownership wins over
// both.
TEST_F(SideStoryRuleTest, ARowIsBuyableWhenAnyOfItsConditionsHolds) {
  struct Case {
    const char* what;
    int needType;
    std::vector<int> needs;
    const char* user;
    kSTATE state;
  };
  const Case cases[] = {
      {"either of two stories", 1, {1051, 1052}, R"({"ROUND": {"COMPLETE_STORY": {"1052": 1}}})", kSTATE::Buyable},
      {"a story of an earlier round", 2, {1051}, R"({"SYNTHESIS": {"COMPLETE_STORY": {"1051": 1}}})",
       kSTATE::Buyable},
      {"neither story", 6, {1055, 1056}, R"({"ROUND": {"COMPLETE_STORY": {"1003": 1}}})", kSTATE::Locked},
      {"an empty list", 1, {}, R"({"ROUND": {"COMPLETE_STORY": {"1003": 1}}})", kSTATE::Locked},
      {"a bad ending", 7, {1061, 1062}, R"({"SYNTHESIS": {"COMPLETE_STORY": {"1062": 1}}})", kSTATE::Buyable},
      {"a cut scene being played", 3, {102}, R"({"FOLLOWING": {"INDEX": 1002, "CUT_SCENE": {"102": 1}}})", kSTATE::Buyable},
      {"a cut scene not seen", 3, {102}, R"({"ROUND": {"CUT_SCENE": {"101": 1}}})", kSTATE::Locked},
      {"a choice made", 4, {120}, R"({"ROUND": {"SELECT": {"120": 1}}})", kSTATE::Buyable},
      {"a story is no choice", 4, {1003}, R"({"ROUND": {"COMPLETE_STORY": {"1003": 1}}})", kSTATE::Locked},
      {"an unknown kind", 9, {1003}, R"({"ROUND": {"COMPLETE_STORY": {"1003": 1}}})", kSTATE::Locked},
      {"owned without its condition", 1, {}, R"({"SIDE_STORY": {"1043": 1}})", kSTATE::Owned},
  };
  for (const Case& c : cases) {
    // The data manager is shared by all cases, so it is emptied first. A finished story left from
    // one case could otherwise unlock a row that the next expects to be locked.
    DataManager::Instance().UserData() = {};
    ASSERT_TRUE(DataManager::Instance().SetUserData(c.user)) << c.what;
    EXPECT_EQ(UISideStorySlot::StateOf(Row(c.needType, c.needs), DataManager::Instance()), c.state) << c.what;
  }
}

TEST_F(SideStoryRuleTest, HiddenAndHappyStoriesHaveTheirOwnHintsAndTextKeysFollowTheSceneNumber) {
  EXPECT_EQ(UISideStorySlot::HintText(Row(5, {}, 1)), 640001);
  EXPECT_EQ(UISideStorySlot::HintText(Row(6, {}, 2)), 640002);
  EXPECT_EQ(UISideStorySlot::HintText(Row(1, {}, 3)), 640003);
  // The text code is a base plus the scene number: 631000 + 7 for the title and 632000 + 7 for the
  // description. Scene 12 shows that two digits are added in the same way.
  EXPECT_EQ(SideStoryTexts::TitleCode(7), 631007);
  EXPECT_EQ(SideStoryTexts::DescriptionCode(7), 632007);
  EXPECT_EQ(SideStoryTexts::TitleCode(12), 631012);
}

// Plays the list and its popup against the demo tables and the backend, unlike the rule tests
// above, which need no screen or account.
class SideStoryScreenTest : public DemoHubTest {
 protected:
  UISideStory* OpenList() {
    auto* list = gm().Push<UISideStory>(Constants::kPREFAB_UI_SIDE_STORY);
    Frames(2);
    return list;
  }
  // A slot may carry no row, so Data() is tested before its index is read. The result is null when
  // the story is not listed.
  static UISideStorySlot* SlotOf(UISideStory* list, int index) {
    for (UISideStorySlot* s : list->Slots()) {
      if (s->Data() != nullptr && s->Data()->INDEX == index) return s;
    }
    return nullptr;
  }
};

TEST_F(SideStoryScreenTest, TheListShowsEachStoryInItsStateAndALockedOneTellsItsHint) {
  // Scene 3-1 finished: 1043 is buyable; 1045 is owned; the hidden-ending story is locked.
  SignInWith(R"("ROUND": {"MAIN_INDEX": 4, "COMPLETE_STORY": {"1003": 1}}, "SIDE_STORY": {"1045": 1},
                "ITEM": {"1000": 5})");
  UISideStory* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Slots().size(), 7U);
  UISideStorySlot* knots = SlotOf(list, 1043);
  UISideStorySlot* door = SlotOf(list, 1045);
  UISideStorySlot* letters = SlotOf(list, 1041);
  ASSERT_TRUE(knots && door && letters);
  EXPECT_EQ(knots->State(), kSTATE::Buyable);
  EXPECT_EQ(knots->Name(), Bundle(631003));
  // The enabled picture needs ownership: a story that can be bought still shows SIDE_1043_DISABLE,
  // while the owned 1045 shows SIDE_1045_ENABLE.
  EXPECT_EQ(knots->Thumbnail(), "SIDE_1043_DISABLE");
  // The object is named after the scene number in two digits, here scene 3, the same number that
  // gives title code 631003.
  EXPECT_EQ(knots->gameObject().name(), "03");
  EXPECT_EQ(door->State(), kSTATE::Owned);
  EXPECT_EQ(door->Thumbnail(), "SIDE_1045_ENABLE");
  EXPECT_EQ(letters->State(), kSTATE::Locked);
  // A locked story shows a shared text in place of its own title, so the list does not give the
  // name away.
  EXPECT_EQ(letters->Name(), Bundle(623200));

  letters->OnBtn();
  Frames(2);
  // The hint is itself a bundle text, placed inside the message 630002, so two lookups are needed
  // to build the expected toast.
  EXPECT_EQ(ToastText(), FormatText(Bundle(630002), {Bundle(640001)}));
  EXPECT_EQ(gm().GetObject<UISideStoryPopup>(), nullptr);
}

TEST_F(SideStoryScreenTest, BuyingWithKeysOwnsTheStoryAndThePopupTurnsToPlay) {
  SignInWith(R"("ROUND": {"MAIN_INDEX": 4, "COMPLETE_STORY": {"1003": 1}}, "ITEM": {"1000": 5})");
  UISideStory* list = OpenList();
  UISideStorySlot* knots = SlotOf(list, 1043);
  ASSERT_NE(knots, nullptr);
  knots->OnBtn();
  auto* popup = gm().GetObject<UISideStoryPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsBuyView());
  EXPECT_EQ(popup->Title(), Bundle(631003));

  // No sends nothing; Yes buys.
  popup->OnBtnBuy();
  ASSERT_TRUE(popup_->IsYesNoShown());
  EXPECT_EQ(popup_->Message(), FormatText(Bundle(51002), {Bundle(631003)}));
  popup_->OnBtnNo();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(dm().HasSideStory(1043));
  popup->OnBtnBuy();
  popup_->OnBtnYes();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(dm().HasSideStory(1043));
  // 5 keys less the price leave 2, so story 1043 costs 3. The next test starts with 2 keys, one
  // too few.
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 2);
  EXPECT_FALSE(popup->IsBuyView());
  EXPECT_EQ(knots->State(), kSTATE::Owned) << "the list was refreshed";
  EXPECT_EQ(Records(), FreshRecords());

  // Playing it hands it to the director and closes both screens.
  popup->OnBtnPlay();
  // The hand-over to the director and the closing of both screens are checked after these frames,
  // not straight after the press.
  Frames(2);
  EXPECT_TRUE(director().IsSideStory());
  EXPECT_EQ(director().CurrentDirection()->INDEX, 1043);
  EXPECT_FALSE(gm().HasKey<UISideStoryPopup>());
  EXPECT_FALSE(gm().HasKey<UISideStory>());
}

TEST_F(SideStoryScreenTest, TooFewKeysShowTheShortagePopupAndSendNothing) {
  SignInWith(R"("ROUND": {"MAIN_INDEX": 4, "COMPLETE_STORY": {"1003": 1}}, "ITEM": {"1000": 2})");
  UISideStory* list = OpenList();
  SlotOf(list, 1043)->OnBtn();
  auto* popup = gm().GetObject<UISideStoryPopup>();
  ASSERT_NE(popup, nullptr);
  popup->OnBtnBuy();
  // If a purchase had been sent despite the shortage, it would be answered here and show up in the
  // ownership check.
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(popup_->gameObject().activeSelf());
  // Compares with the purchase question instead of a fixed shortage text, so it proves which of
  // the two popups appeared without depending on the wording.
  EXPECT_NE(popup_->Message(), FormatText(Bundle(51002), {Bundle(631003)})) << "the shortage, not the question";
  EXPECT_FALSE(dm().HasSideStory(1043));
  EXPECT_TRUE(popup->IsBuyView());
}

TEST_F(SideStoryScreenTest, PlayingAnotherStoryWhileOneIsUnderWayAsksFirstAndDropsTheOther) {
  // Both stories are owned and 1045 is half played, so pressing play on 1043 has something to drop
  // and must ask first.
  SignInWith(R"("ROUND": {"MAIN_INDEX": 4}, "SIDE_STORY": {"1043": 1, "1045": 1},
                "SIDE_FOLLOWING": {"INDEX": 1045, "TYPE": 5, "SCRIPT_INDEX": 4})");
  UISideStory* list = OpenList();
  SlotOf(list, 1043)->OnBtn();
  auto* popup = gm().GetObject<UISideStoryPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsBuyView());
  popup->OnBtnPlay();
  ASSERT_TRUE(popup_->IsYesNoShown());
  EXPECT_EQ(popup_->Message(), Bundle(51030));
  popup_->OnBtnNo();
  Frames(1);
  // No must leave both sides alone: the director stays idle and the record still points to 1045.
  EXPECT_FALSE(director().IsPlay());
  EXPECT_EQ(user().SIDE_FOLLOWING.INDEX, 1045);

  popup->OnBtnPlay();
  popup_->OnBtnYes();
  Frames(2);
  EXPECT_EQ(director().CurrentDirection()->INDEX, 1043);
  // Asserts that 1045 is gone from the record, without fixing what the record holds once 1043 has
  // started.
  EXPECT_NE(user().SIDE_FOLLOWING.INDEX, 1045);
}

}  // namespace
}  // namespace Vantor::testing
