/*
 * Steps small episodes through VNScriptManager with fake presenters and checks the current row,
 * the state and what reached the presenters. The usual order is Load, Present, then Play or
 * PlayFollowing; after that touches, picks or auto frames move the script on. The stepper is a
 * singleton that keeps its recorded hooks between plays, so tests that play twice clear a record
 * or count on from it. Presenters and rows are gone after DisposeObject and have to be set up
 * again.
 */
#include "client/vn/vn_script_manager.h"

#include <gtest/gtest.h>

#include "client/vn/record_list.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"
#include "tests/client/core/screen_fixture.h"
#include "tests/client/vn/vn_fakes.h"

// These names tie the fakes to the templates: SetUp asks for the same strings, so a change has to
// be made in both places.
VT_REGISTER_COMPONENT(Vantor::testing::FakeTalkBox, "FakeTalkBox")
VT_REGISTER_COMPONENT(Vantor::testing::FakeBackground, "FakeBackground")
VT_REGISTER_COMPONENT(Vantor::testing::FakeCharacter, "FakeCharacter")
VT_REGISTER_COMPONENT(Vantor::testing::FakeSelect, "FakeSelect")

namespace Vantor {
namespace {

using testing::FakeBackground;
using testing::FakeCharacter;
using testing::FakeSelect;
using testing::FakeTalkBox;
using testing::TestStepper;
using kSTATE = TestStepper::kSTATE;

// Rows 1-2 common, row 2 offers group 7 (A leads to head 3, B to head 6); rows 3-5 are branch 1,
// rows 6-7 branch 2, rows 8-9 common again.
constexpr const char* kRows = R"([
  {"INDEX": 1, "BGM": "Opening", "BG": {"BG_IMG": "Harbour"}, "CHARACTER": {"CHAR_CODE": 2}},
  {"INDEX": 2, "SOUND": "Door", "SELECT": {"SELECT_CODE": 7}},
  {"INDEX": 3, "SCRIPT_TYPE": 1},
  {"INDEX": 4, "SCRIPT_TYPE": 1, "BG": {"BG_IMG": "Office"}},
  {"INDEX": 5, "SCRIPT_TYPE": 1, "CHARACTER": {"CHAR_CODE": 5}, "VIB": 3},
  {"INDEX": 6, "SCRIPT_TYPE": 2},
  {"INDEX": 7, "SCRIPT_TYPE": 2, "VIB": -1},
  {"INDEX": 8, "SCRIPT_TYPE": 0},
  {"INDEX": 9}
])";
// The two entries of group 7 are split by one of group 8, so an offer has to be gathered by
// SELECT_CODE, not taken as a run of neighbours.
constexpr const char* kChoices = R"([
  {"SELECT_CODE": 7, "SELECT_INDEX": 71, "INDEX_BUTTON": 3},
  {"SELECT_CODE": 8, "SELECT_INDEX": 81, "INDEX_BUTTON": 9},
  {"SELECT_CODE": 7, "SELECT_INDEX": 72, "INDEX_BUTTON": 6}
])";

std::vector<VN_SCRIPT_DATA> Lines(int count) {
  std::vector<VN_SCRIPT_DATA> lines;
  for (int i = 1; i <= count; ++i) lines.push_back({i, "line " + std::to_string(i)});
  return lines;
}

class StepperTest : public Vantor::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AddTemplate("VN/Talk", "FakeTalkBox");
    AddTemplate("VN/Background", "FakeBackground");
    AddTemplate("VN/Character", "FakeCharacter");
    AddTemplate("VN/Select", "FakeSelect");
  }
  TestStepper& stepper() { return TestStepper::Instance(); }
  // Returns void because the ASSERT macros need that in a helper.
  void Load(const char* rows_json, const std::vector<VN_SCRIPT_DATA>& lines) {
    std::vector<EPISODE_DATA> rows;
    ASSERT_TRUE(ParseRecordList(rows_json, rows));
    ASSERT_TRUE(stepper().SetEpisodeData(rows, lines));
    std::vector<VN_SELECT_DATA> choices;
    ASSERT_TRUE(ParseRecordList(kChoices, choices));
    stepper().SetSelectData(choices);
  }
  // The flag says whether a row without data for a presenter is ignored. The background passes
  // false and so gets an update with an empty image on such rows, while the character and the talk
  // box are hidden instead.
  void Present(bool ignoreEmptyTalk = true) {
    talk = stepper().OnTalkEvent<FakeTalkBox>("VN/Talk", ignoreEmptyTalk);
    bg = stepper().OnBackgroundEvent<FakeBackground>("VN/Background", false);
    character = stepper().OnCharacterEvent<FakeCharacter>("VN/Character", true);
    select = stepper().OnSelectEvent<FakeSelect>("VN/Select", true);
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(select, nullptr);
  }
  // Press and release are posted at the same point, and the frame afterwards lets the stepper take
  // them in as one touch.
  void Touch() {
    engine::Input::PostPointerDown({100, 100});
    engine::Input::PostPointerUp({100, 100});
    Frames(1);
  }
  // What the choice presenter's pick does: close the offer and step into the branch.
  void Pick(int head) {
    select->EnableDirection = false;
    const auto* row = stepper().GetEpisodeData<EPISODE_DATA>(head);
    ASSERT_NE(row, nullptr);
    // The head row supplies the branch type but is not shown itself: head 3 has type 1 and play
    // goes on at row 4, head 6 has type 2 and play goes on at row 7.
    stepper().MoveToSelect(head + 1, row->SCRIPT_TYPE);
  }

  FakeTalkBox* talk = nullptr;
  FakeBackground* bg = nullptr;
  FakeCharacter* character = nullptr;
  FakeSelect* select = nullptr;
  // A running total that DisposeObject does not reset, so later checks in a test compare with the
  // count so far.
  static int Vibrations() { return UtilManager::Instance().vibrationCount(); }
};

enum class Act { kPlay, kTouch, kPickA, kPickB };
// One action and what must hold after it; finishes is the total since the path began, not the
// change made by this step.
struct Step {
  Act act;
  int index;
  kSTATE state;
  std::string line;  // the last line the talk box got
  int finishes;
};

TEST_F(StepperTest, WorkedExampleStepsThroughBothBranches) {
  // Both paths end with a touch on row 9, which has no successor: the index and the line stay and
  // the finish count goes from 0 to 1.
  const std::vector<std::pair<std::string, std::vector<Step>>> paths = {
      {"A",
       {{Act::kPlay, 1, kSTATE::Talk, "line 1", 0},
        {Act::kTouch, 2, kSTATE::Select, "line 2", 0},
        {Act::kTouch, 2, kSTATE::Select, "line 2", 0},  // no stepping while choices are up
        {Act::kPickA, 4, kSTATE::SelectTalk, "line 4", 0},
        {Act::kTouch, 5, kSTATE::SelectTalk, "line 5", 0},
        {Act::kTouch, 8, kSTATE::Talk, "line 8", 0},  // row 6 is branch 2: on to row 8
        {Act::kTouch, 9, kSTATE::Talk, "line 9", 0},
        {Act::kTouch, 9, kSTATE::Talk, "line 9", 1}}},
      {"B",
       {{Act::kPlay, 1, kSTATE::Talk, "line 1", 0},
        {Act::kTouch, 2, kSTATE::Select, "line 2", 0},
        {Act::kPickB, 7, kSTATE::SelectTalk, "line 7", 0},
        {Act::kTouch, 8, kSTATE::Talk, "line 8", 0},
        {Act::kTouch, 9, kSTATE::Talk, "line 9", 0},
        {Act::kTouch, 9, kSTATE::Talk, "line 9", 1}}},
  };
  for (const auto& [name, steps] : paths) {
    Load(kRows, Lines(9));
    Present();
    // The record outlives the previous path, so without this the finish of path A would be counted
    // again in path B.
    stepper().finishes.clear();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("branch " + name + ", step " + std::to_string(i));
      const Step& s = steps[i];
      switch (s.act) {
        case Act::kPlay: stepper().Play(); break;
        case Act::kTouch: Touch(); break;
        case Act::kPickA: Pick(3); break;
        case Act::kPickB: Pick(6); break;
      }
      EXPECT_EQ(stepper().GetCurrentIndex(), s.index);
      EXPECT_EQ(stepper().State(), s.state);
      // Stops here if no line arrived, since back() on an empty vector is undefined.
      ASSERT_FALSE(talk->lines.empty());
      EXPECT_EQ(talk->lines.back(), s.line);
      EXPECT_EQ(stepper().finishes.size(), static_cast<std::size_t>(s.finishes));
    }
    EXPECT_EQ(stepper().finishes, std::vector<bool>{false});
    // Group 7 keeps the order of the choice list, 71 before 72, and 81 from group 8 is left out.
    EXPECT_EQ(select->code, 7);
    ASSERT_EQ(select->offered.size(), 2U);
    EXPECT_EQ(select->offered[0]->SELECT_INDEX, 71);
    EXPECT_EQ(select->offered[1]->SELECT_INDEX, 72);
    stepper().DisposeObject();
  }
}

TEST_F(StepperTest, EveryRowPlaysItsMusicSoundAndVibration) {
  Load(kRows, Lines(9));
  Present();
  stepper().Play();
  Touch();
  Pick(3);
  // VIB 3 adds one to the vibration count, not three.
  Touch();  // row 5: VIB 3
  // The rows shown are 1, 2, 4 and 5. The music and effect hooks run on rows without a file name
  // too, which is where the empty strings come from.
  EXPECT_EQ(stepper().music, (std::vector<std::string>{"Opening", "", "", ""}));
  EXPECT_EQ(stepper().effects, (std::vector<std::string>{"", "Door", "", ""}));
  EXPECT_EQ(stepper().presented, 4);
  EXPECT_EQ(stepper().plays, 1);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_EQ(bg->images, (std::vector<std::string>{"Harbour", "", "Office", ""}));  // not ignoring empty
  // Ignoring empty data hides the character on rows without one.
  EXPECT_EQ(character->codes, (std::vector<int>{2, 5}));
  // Row 5 does have a character, but the object was hidden at row 2 and the fake's UpdateUI does
  // not switch it back on.
  EXPECT_FALSE(character->gameObject().activeSelf());
  stepper().DisposeObject();
  Load(kRows, Lines(9));
  Present();
  stepper().Play();
  Touch();
  Pick(6);  // row 7: VIB -1
  // Still the one vibration from the first half: a negative VIB adds nothing.
  EXPECT_EQ(Vibrations(), 1);
  UtilManager::Instance().m_bVibrate = false;  // the player's setting
  // Jumps from row 7 to row 4 although no offer is up; MoveToSelect does not need one.
  Pick(3);
  Touch();  // row 5 again
  EXPECT_EQ(Vibrations(), 1);
}

TEST_F(StepperTest, ATouchWhileTypingFinishesTheLineAndTheNextOneAdvances) {
  Load(kRows, Lines(9));
  Present();
  // Has to come after Present, which sets talk, and before Play, which sends the first line.
  talk->instant = false;
  stepper().Play();
  EXPECT_TRUE(stepper().IsEnableDirection());
  Touch();
  EXPECT_EQ(talk->finished, 1);
  EXPECT_EQ(stepper().GetCurrentIndex(), 1);
  EXPECT_FALSE(stepper().IsEnableDirection());
  Touch();
  EXPECT_EQ(stepper().GetCurrentIndex(), 2);
  EXPECT_EQ(select->code, 0);  // choices wait for the line
  engine::Input::PostKey(engine::Key::kLeftArrow);  // the left arrow is a touch too
  Frames(1);
  EXPECT_EQ(select->code, 7);
  EXPECT_EQ(stepper().State(), kSTATE::Select);
}

TEST_F(StepperTest, AutoModeSwitchesItselfOffAtTheEndAndTheNextTouchFinishes) {
  Load(kRows, Lines(9));
  Present();
  // Starting at row 8 leaves a single step, so the first auto frame reaches row 9 and the second
  // finds nothing to move to.
  stepper().PlayFollowing<EPISODE_DATA>(8);
  stepper().SetAuto(kAUTO::Auto);
  Frames(1);
  EXPECT_EQ(stepper().GetCurrentIndex(), 9);
  Frames(1);
  EXPECT_EQ(stepper().Auto(), kAUTO::None);
  EXPECT_EQ(stepper().autoChanges, (std::vector<kAUTO>{kAUTO::Auto, kAUTO::None}));
  // Idle frames at the end do not finish the episode; that takes a touch.
  Frames(5);
  EXPECT_TRUE(stepper().finishes.empty());
  Touch();
  EXPECT_EQ(stepper().finishes, std::vector<bool>{false});
}

TEST_F(StepperTest, AutoModeWaitsForARunningDirection) {
  Load(kRows, Lines(9));
  Present();
  talk->instant = false;
  stepper().Play();
  stepper().SetAuto(kAUTO::FastAuto);
  // Three frames would be enough to reach later rows, but the unfinished line holds auto play at
  // row 1.
  Frames(3);
  EXPECT_EQ(stepper().GetCurrentIndex(), 1);
  talk->FinishDirection();
  Frames(1);
  EXPECT_EQ(stepper().GetCurrentIndex(), 2);
}

TEST_F(StepperTest, AnEscapeRowEndsTheEpisodeOnTheNextTouch) {
  Load(R"([{"INDEX": 1}, {"INDEX": 2, "ESCAPE": 1}, {"INDEX": 3}, {"INDEX": 4}])", Lines(4));
  Present();
  stepper().Play();
  Touch();
  EXPECT_EQ(stepper().GetCurrentIndex(), 2);
  EXPECT_TRUE(stepper().IsEscaped());
  Touch();
  // Rows 3 and 4 exist, yet the touch finishes the episode instead of moving there.
  EXPECT_EQ(stepper().GetCurrentIndex(), 2);
  EXPECT_EQ(stepper().finishes, std::vector<bool>{false});
  // Row 3 exists as well, but an escaped episode refuses jumps until the next play.
  EXPECT_FALSE(stepper().MoveToSelect(3, 0));
  stepper().Play();  // a new play clears it
  EXPECT_FALSE(stepper().IsEscaped());
  EXPECT_EQ(stepper().GetCurrentIndex(), 1);
}

TEST_F(StepperTest, PlayFollowingFoldsEveryEarlierRowAndShowsTheTargetLine) {
  Load(kRows, Lines(9));
  Present();
  stepper().PlayFollowing<EPISODE_DATA>(5);
  EXPECT_EQ(stepper().State(), kSTATE::SelectTalk);
  EXPECT_EQ(stepper().GetCurrentIndex(), 5);
  // Folding goes by index and not by the path a player would take: the choice at row 2 does not
  // interrupt it, and the target row is included.
  EXPECT_EQ(stepper().folded, (std::vector<int>{1, 2, 3, 4, 5}));
  // Each presenter gets one update with the folded result: Office from row 4 replaces Harbour,
  // character 5 replaces 2, and the music is still the one from row 1.
  EXPECT_EQ(talk->lines, std::vector<std::string>{"line 5"});
  EXPECT_EQ(bg->images, std::vector<std::string>{"Office"});
  EXPECT_EQ(character->codes, std::vector<int>{5});
  EXPECT_EQ(stepper().music, std::vector<std::string>{"Opening"});
  EXPECT_EQ(stepper().plays, 1);
  Touch();  // still in branch 1: row 6 is branch 2, so on to row 8
  EXPECT_EQ(stepper().GetCurrentIndex(), 8);
  EXPECT_EQ(stepper().State(), kSTATE::Talk);

  stepper().folded.clear();
  stepper().PlayFollowing<EPISODE_DATA>(40);  // no such row: from row 1
  EXPECT_EQ(stepper().GetCurrentIndex(), 1);
  EXPECT_EQ(stepper().State(), kSTATE::Talk);
  // The unknown target folded nothing before the fallback, so row 1 is the sole entry.
  EXPECT_EQ(stepper().folded, std::vector<int>{1});
}

TEST_F(StepperTest, MissingRowsEndStepping) {
  Load(R"([{"INDEX": 2}, {"INDEX": 3, "SCRIPT_TYPE": 1}])", Lines(3));
  Present();
  stepper().Play();  // no row 1
  // A failed move leaves the index one below its target: 1 gives 0 here, and 42 gives 41 further
  // down.
  EXPECT_EQ(stepper().GetCurrentIndex(), 0);
  EXPECT_EQ(stepper().State(), kSTATE::Talk);
  EXPECT_TRUE(talk->lines.empty());
  Touch();
  EXPECT_EQ(stepper().finishes, std::vector<bool>{false});
  EXPECT_FALSE(stepper().MoveToSelect(42, 1));
  EXPECT_EQ(stepper().GetCurrentIndex(), 41);
  stepper().PlayFollowing<EPISODE_DATA>(7);  // neither row 7 nor row 1
  EXPECT_EQ(stepper().GetCurrentIndex(), 0);

  // A branch ends and no common row follows: stepping ends too.
  Load(R"([{"INDEX": 1}, {"INDEX": 2, "SCRIPT_TYPE": 1}, {"INDEX": 3, "SCRIPT_TYPE": 2}])", Lines(3));
  stepper().Play();
  EXPECT_TRUE(stepper().MoveToSelect(2, 1));
  // After row 2 of branch 1 comes only a row of branch 2. No common row follows, so the move
  // fails, but the state still returns from the branch to Talk.
  EXPECT_FALSE(stepper().MoveToNext());
  EXPECT_EQ(stepper().State(), kSTATE::Talk);
}

TEST_F(StepperTest, EmptyTalkRowsHideTheBoxAndStillOfferTheirChoices) {
  // No lines are loaded, so both rows have empty talk and the choices must come up without a line
  // to wait for.
  Load(R"([{"INDEX": 1, "SELECT": {"SELECT_CODE": 8}}, {"INDEX": 2, "SELECT": {"SELECT_CODE": 99}}])", {});
  Present();
  stepper().Play();
  EXPECT_TRUE(talk->lines.empty());
  EXPECT_FALSE(talk->gameObject().activeSelf());
  EXPECT_EQ(select->code, 8);
  EXPECT_EQ(select->offered.size(), 1U);
  select->EnableDirection = false;
  stepper().MoveToSelect(2, 0);
  EXPECT_EQ(select->code, 99);  // a group with no choices is still offered
  EXPECT_TRUE(select->offered.empty());
  EXPECT_EQ(stepper().State(), kSTATE::Select);
}

TEST_F(StepperTest, DuplicateIndexesRefuseTheEpisode) {
  std::vector<EPISODE_DATA> rows(2);
  rows[0].INDEX = rows[1].INDEX = 4;
  // Clears errors counted earlier, so that the total below belongs to the two refusals in this
  // test.
  engine::ResetLogCounts();
  EXPECT_FALSE(stepper().SetEpisodeData(rows, Lines(2)));
  // A refused episode leaves no rows behind, not even the first of the duplicates.
  EXPECT_EQ(stepper().GetEpisodeData<EPISODE_DATA>(4), nullptr);
  rows[1].INDEX = 5;
  // The rows are distinct now; this time the refusal comes from two script lines numbered 1.
  EXPECT_FALSE(stepper().SetEpisodeData(rows, std::vector<VN_SCRIPT_DATA>{{1, "a"}, {1, "b"}}));
  EXPECT_EQ(engine::LogErrorCount(), 2);
  EXPECT_TRUE(stepper().SetEpisodeData(rows, Lines(2)));
  EXPECT_EQ(stepper().GetScript(2), "line 2");
  // An unknown line number yields an empty string, not an error.
  EXPECT_EQ(stepper().GetScript(3), "");
}

TEST_F(StepperTest, DisposeForgetsPresentersAndDataAndHideHidesPresenters) {
  Load(kRows, Lines(9));
  Present();
  stepper().Play();
  stepper().Hide();
  EXPECT_FALSE(talk->gameObject().activeSelf());
  EXPECT_FALSE(bg->gameObject().activeSelf());
  EXPECT_TRUE(stepper().gameObject().activeSelf());
  // Auto is switched on first, so that None after DisposeObject shows a real reset.
  stepper().SetAuto(kAUTO::Auto);
  stepper().DisposeObject();
  EXPECT_EQ(stepper().Auto(), kAUTO::None);
  EXPECT_EQ(stepper().State(), kSTATE::None);
  EXPECT_EQ(stepper().GetEpisodeData<EPISODE_DATA>(1), nullptr);
  EXPECT_TRUE(stepper().SelectData().empty());
  Touch();  // not playing: nothing happens
  EXPECT_TRUE(stepper().finishes.empty());
}

TEST(EpisodeRecords, MissingKeysAndSubObjectsKeepTheirDefaults) {
  std::vector<EPISODE_DATA> rows;
  ASSERT_TRUE(ParseRecordList(
      R"([{"INDEX": 3, "BAD_INDEX": 2, "TEXT": {"TEXT_SPEED": 1.5, "SCRIPT": "ignored"}, "EXTRA": 1}, {}])", rows));
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].INDEX, 3);
  EXPECT_EQ(rows[0].BAD_INDEX, 2);
  EXPECT_FLOAT_EQ(rows[0].TEXT.TEXT_SPEED, 1.5F);
  // A single field set to something other than its default is enough to make the part count as
  // present.
  EXPECT_FALSE(rows[0].TEXT.IsEmpty());
  EXPECT_TRUE(rows[0].BG.IsEmpty());
  EXPECT_TRUE(rows[0].CHARACTER.IsEmpty());
  EXPECT_TRUE(rows[1].CUT_SCENE.IsEmpty());
  EXPECT_EQ(rows[1].INDEX, 0);
  // Clear makes the record empty but leaves CUT_X at 10, so emptiness does not depend on that
  // coordinate.
  VN_CUTSCENE_DATA cut{1, 4, 10, 20};
  EXPECT_FALSE(cut.IsEmpty());
  cut.Clear();
  EXPECT_TRUE(cut.IsEmpty());
  EXPECT_EQ(cut.CUT_X, 10);
  std::string error;
  // The top level must be an array. On failure the two rows parsed earlier are removed, so a
  // caller does not go on with old records.
  EXPECT_FALSE(ParseRecordList(R"({"INDEX": 1})", rows, &error));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParseRecordList("[1, 2]", rows));
}

}  // namespace
}  // namespace Vantor
