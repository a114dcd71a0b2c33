/*
 * Tests the record page of the case file, with its list of endings and its list of bad endings.
 * Open() goes the player's way: it loads the completed stories, pushes UICaseFile and presses its
 * record button. The page turns the table rows into one card per scene, and the completed stories
 * decide which row a card shows and whether it is locked. Touching a card then leads to a toast,
 * an illustration, a replay or a story popup, which the tests look for after letting frames or
 * seconds pass.
 */
#include "client/screens/casefile/ui_case_file_record.h"

#include <gtest/gtest.h>

#include "client/core/ui_fade.h"
#include "client/screens/casefile/ui_case_file.h"
#include "client/screens/casefile/ui_case_file_illust.h"
#include "client/screens/casefile/ui_case_file_record_bad_ending_popup.h"
#include "client/screens/casefile/ui_case_file_record_slots.h"
#include "tests/client/screens/casefile/casefile_fixture.h"

namespace Vantor::testing {
namespace {

ENDING_SEQ_DATA Ending(int index, int scene, int type = 93) {
  ENDING_SEQ_DATA e;
  e.INDEX = index;
  e.SCEN_NUMBER = scene;
  e.TYPE = type;
  return e;
}
BAD_ENDING_DATA Bad(int index, int scene, int who) {
  BAD_ENDING_DATA b;
  b.BAD_INDEX = index;
  b.SCEN_NUMBER = scene;
  b.CHAR_CODE = who;
  return b;
}

class UICaseFileRecordTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    // Four rows but three scenes: 1055 and 1056 share scene 3, so they must end up on one card.
    // The bad endings do the same with 1062 and 1063 in scene 7, giving two cards from three rows.
    endings = {Ending(1051, 1), Ending(1055, 3, 92), Ending(1056, 3, 92), Ending(1057, 4, 91)};
    badEndings = {Bad(1061, 3, 7), Bad(1062, 7, 5), Bad(1063, 7, 13)};
  }
  // The argument is a JSON object keyed by the INDEX or BAD_INDEX of the finished stories; "{}"
  // means nothing was collected.
  UICaseFileRecord* Open(const std::string& completed) {
    EXPECT_TRUE(User(R"({"SYNTHESIS": {"COMPLETE_STORY": )" + completed + "}}"));
    gm().Push<UICaseFile>(Constants::kPREFAB_UI_CASE_FILE);
    gm().GetObject<UICaseFile>()->OnBtnRecord();
    Frames(1);
    return gm().GetObject<UICaseFileRecord>();
  }
  // Finds a card by scene number, since which row of a shared scene it holds depends on the
  // records. Gives null if no card has that scene.
  static UICaseFileRecordEndingSlot* Scene(UICaseFileRecord* r, int scene) {
    for (auto* card : r->Endings()) {
      if (card->Data()->SCEN_NUMBER == scene) return card;
    }
    return nullptr;
  }
};

TEST_F(UICaseFileRecordTest, OneCardPerSceneShowingTheRowThatWasCollected) {
  collectedEndings = 1;
  UICaseFileRecord* r = Open(R"({"1056": 1})");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Tab(), UICaseFileRecord::kTAB::Ending);
  // The total of 4 matches the rows, although they make 3 cards.
  EXPECT_EQ(r->Count(), "Endings 1/4");
  ASSERT_EQ(r->Endings().size(), 3U);
  UICaseFileRecordEndingSlot* third = Scene(r, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Data()->INDEX, 1056) << "the collected row of scene 3 is the one shown";
  EXPECT_EQ(third->gameObject().name(), "03");
  EXPECT_TRUE(third->IsCollected());
  EXPECT_FALSE(third->IsLockShown());
  EXPECT_TRUE(third->IsShareShown());
  EXPECT_EQ(third->Name(), "Ending 3");
  EXPECT_EQ(third->Num(), "No.3");
  EXPECT_TRUE(Asked("record", "Textures/Record/ENDING_03.png"));
  UICaseFileRecordEndingSlot* first = Scene(r, 1);
  EXPECT_FALSE(first->IsCollected());
  EXPECT_TRUE(first->IsLockShown());
  EXPECT_EQ(first->Name(), "???");
  EXPECT_TRUE(Asked("record", "Textures/Record/ENDING_01_LOCK.png"));

  // Its replay plays the collected row, hides the lobby and closes the case file.
  third->OnBtnReplay();
  Frames(1);
  EXPECT_EQ(replays, std::vector<int>{1056});
  EXPECT_EQ(lobbyHidden, 1);
  EXPECT_EQ(gm().GetObject<UICaseFile>(), nullptr);
}

TEST_F(UICaseFileRecordTest, WithNothingCollectedEveryCardIsLockedAndOnlySaysSo) {
  UICaseFileRecord* r = Open("{}");
  EXPECT_EQ(r->Count(), "Endings 0/4");
  for (auto* card : r->Endings()) EXPECT_TRUE(card->IsLockShown());
  Scene(r, 1)->OnBtn();
  Scene(r, 1)->OnBtnReplay();
  // Time runs on so that an illustration opened late, behind a fade, would also be noticed.
  RunSeconds(2);
  EXPECT_EQ(ToastText(), "Not yet.");
  EXPECT_EQ(gm().GetObject<UICaseFileIllust>(), nullptr);
  EXPECT_TRUE(replays.empty());
}

TEST_F(UICaseFileRecordTest, ACollectedEndingOpensItsIllustrationAfterTheFade) {
  UICaseFileRecord* r = Open(R"({"1051": 1})");
  Scene(r, 1)->OnBtn();
  Frames(1);
  // After one frame only the fade is up; the illustration must not exist until the fade has run
  // its course.
  EXPECT_NE(gm().GetObject<UIFade>(), nullptr);
  EXPECT_EQ(gm().GetObject<UICaseFileIllust>(), nullptr);
  RunSeconds(UIFade::kDURING + 0.2);
  auto* illust = gm().GetObject<UICaseFileIllust>();
  ASSERT_NE(illust, nullptr);
  EXPECT_TRUE(Asked("illust", "Textures/Illust/90001.png"));
}

TEST_F(UICaseFileRecordTest, SwitchingListsKeepsExactlyOneSetOfCards) {
  UICaseFileRecord* r = Open(R"({"1063": 1})");
  r->OnBtnBadEnding();
  ASSERT_EQ(r->BadEndings().size(), 2U);
  // The ending cards wait in their hidden grid; each list is emptied just before it is rebuilt.
  EXPECT_EQ(r->Endings().size(), 3U);
  r->OnBtnEnding();
  r->OnBtnEnding();
  EXPECT_EQ(r->Endings().size(), 3U);
  std::size_t shown = 0;
  // Cards are counted in the whole scene and not through Endings(), so leftovers of an earlier
  // build that are still active would raise the number above 3.
  for (auto* card : scene().FindObjectsOfType<UICaseFileRecordEndingSlot>()) {
    if (card->gameObject().activeSelf()) ++shown;
  }
  EXPECT_EQ(shown, 3U) << "one set of ending cards";
}

TEST_F(UICaseFileRecordTest, ACollectedBadEndingOpensItsStory) {
  UICaseFileRecord* r = Open(R"({"1063": 1})");
  r->OnBtnBadEnding();
  const auto& cards = r->BadEndings();
  ASSERT_EQ(cards.size(), 2U);
  UICaseFileRecordBadEndingSlot* seventh = cards[1];
  EXPECT_EQ(seventh->Data()->BAD_INDEX, 1063) << "the collected one of scene 7";
  EXPECT_EQ(seventh->Name(), "Chandelier");
  EXPECT_EQ(cards[0]->Name(), "???");
  // The card of scene 3 is locked, as only 1063 was collected, so touching it must open no popup.
  cards[0]->OnBtn();
  Frames(1);
  EXPECT_EQ(gm().GetObject<UICaseFileRecordBadEndingPopup>(), nullptr);
  seventh->OnBtn();
  Frames(1);
  auto* popup = gm().GetObject<UICaseFileRecordBadEndingPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Name(), "Chandelier");
  EXPECT_EQ(popup->Desc(), "It fell.");
  // The 13 is the CHAR_CODE of row 1063; its scene mate 1062 would have given 5.
  EXPECT_EQ(popup->Char(), "bad_char_13");
  PressBack();
  EXPECT_EQ(gm().GetObject<UICaseFileRecordBadEndingPopup>(), nullptr);
  EXPECT_NE(gm().GetObject<UICaseFileRecord>(), nullptr) << "the back key closed only the popup";
}

}  // namespace
}  // namespace Vantor::testing
