// The story director over a small story: what the lobby's play button plays, which ending, how
// endings are counted, when the hidden choice opens, and how a linked direction and a saved bad
// ending go on.

#include <gtest/gtest.h>

#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/vn/ui_script_option.h"
#include "platform/log/log.h"
#include "tests/client/story/story_fixture.h"

namespace Vantor::testing {
namespace {

// Scene 3 holds the conditions: row 30 has none, 31 asks for a choice, 34 for a cut scene and 35
// for a completed story. Row 36 has a condition type but an empty need list and stands after all
// of these, so it would win each scene 3 case if an empty list counted as met. Row 50 is the one
// side story, and 60 and 61 serve the tests that play on from one direction to another.
constexpr const char* kDirections = R"([
  {"INDEX": 10, "SCEN_NUMBER": 0, "TYPE": 1, "NEXT_SCEN_NUMBER": 1, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 30, "SCEN_NUMBER": 3, "SUB_SCEN_NUMBER": 1, "TYPE": 2, "NEXT_SCEN_NUMBER": 4, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 31, "SCEN_NUMBER": 3, "SUB_SCEN_NUMBER": 2, "TYPE": 2, "NEED_TYPE": 4, "NEED_INDEX": [{"INDEX": 108}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 32, "SCEN_NUMBER": 3, "TYPE": 2, "NEED_TYPE": 5, "NEED_INDEX": [{"INDEX": 108}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 33, "SCEN_NUMBER": 3, "TYPE": 2, "NEED_TYPE": 6, "NEED_INDEX": [{"INDEX": 108}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 34, "SCEN_NUMBER": 3, "TYPE": 2, "NEED_TYPE": 3, "NEED_INDEX": [{"INDEX": 21}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 35, "SCEN_NUMBER": 3, "TYPE": 2, "NEED_TYPE": 1, "NEED_INDEX": [{"INDEX": 7}, {"INDEX": 99}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 36, "SCEN_NUMBER": 3, "TYPE": 2, "NEED_TYPE": 4, "NEED_INDEX": [], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 50, "SCEN_NUMBER": 3, "TYPE": 5, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 60, "SCEN_NUMBER": 4, "TYPE": 2, "NEXT_SCEN_NUMBER": 5, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 61, "SCEN_NUMBER": 9, "TYPE": 2, "DIRECTION_FILE": "DIR_B", "SCRIPT_FILE": "SCR_B"}
])";

// RESULT_INDEX has to be among the completed stories, and all of NEED_INDEX among the choices
// made. By the cases below, type 92 is the happy kind, 93 the normal one and 91 the hidden one.
// Rows 901 and 902 share scene 1 and rows 903 and 904 share scene 2, so five rows make three
// ending scenes.
constexpr const char* kEndings = R"([
  {"INDEX": 901, "SCEN_NUMBER": 1, "TYPE": 92, "RESULT_INDEX": 40, "NEED_INDEX": [{"INDEX": 1}, {"INDEX": 2}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 902, "SCEN_NUMBER": 1, "TYPE": 92, "RESULT_INDEX": 40, "NEED_INDEX": [{"INDEX": 1}, {"INDEX": 2}, {"INDEX": 3}], "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 903, "SCEN_NUMBER": 2, "TYPE": 93, "RESULT_INDEX": 40, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 904, "SCEN_NUMBER": 2, "TYPE": 93, "RESULT_INDEX": 41, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"},
  {"INDEX": 905, "SCEN_NUMBER": 3, "TYPE": 91, "RESULT_INDEX": 42, "DIRECTION_FILE": "DIR_A", "SCRIPT_FILE": "SCR_A"}
])";

// Two of the three rows share scene 1, so a count by scene gives 2 where a count by row would give
// 3.
constexpr const char* kBadEndings = R"([
  {"BAD_INDEX": 1061, "SCEN_NUMBER": 1}, {"BAD_INDEX": 1062, "SCEN_NUMBER": 1}, {"BAD_INDEX": 1063, "SCEN_NUMBER": 2}
])";

// Puts one small set of tables under every test of the director below, including the parameterized
// ones and those that sign in to a backend.
class ScriptManagerTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Put("Scripts/DIRECTION_SEQ.json", kDirections);
    Put("Scripts/ENDING_SEQ.json", kEndings);
    Put("Scripts/BAD_ENDING.json", kBadEndings);
    // An empty but valid table: the tests pass their choices to the director directly or write
    // them into the round.
    Put("Scripts/SELECT.json", "[]");
    // The lengths matter: several tests rely on row 3 being the last of DIR_A, the file that every
    // direction except 61 uses.
    PutDirection("A", 3);
    PutDirection("B", 2);
  }
  static void SetList(std::vector<int>& list, std::vector<int> values) { list = std::move(values); }
};

// ---- the main-story walk ----

struct WalkCase {
  // The name becomes the suffix of the generated test, so it has to be unique within the suite and
  // made of letters, digits or underscores.
  const char* name;
  int mainIndex;
  // Copied in this order to the SELECT, CUT_SCENE and COMPLETE_STORY lists of the round, each of
  // which answers a different condition type.
  std::vector<int> select, cutScene, complete;
  int expected;  // 0: nothing plays
};

class MainStoryWalkTest : public ScriptManagerTest, public ::testing::WithParamInterface<WalkCase> {};

// Sets the round by hand and asks for the main story. The scene number picks the candidate rows,
// and the conditions of those rows decide among them.
TEST_P(MainStoryWalkTest, PicksTheLastQualifyingRowOverTheUnconditionalOne) {
  const WalkCase& c = GetParam();
  // A reference to the live record, so that the director sees these values; a copy would leave it
  // with the fresh round.
  ROUND_DATA& round = user().ROUND;
  round.MAIN_INDEX = c.mainIndex;
  round.SELECT = c.select;
  round.CUT_SCENE = c.cutScene;
  round.COMPLETE_STORY = c.complete;
  ScriptManager& d = director();
  EXPECT_EQ(d.PlayMainStory(), c.expected != 0);
  // When nothing qualifies, the call returns false and leaves no current direction, so the checks
  // on the direction and its screens are left out.
  if (c.expected == 0) {
    EXPECT_EQ(d.CurrentDirection(), nullptr);
    return;
  }
  ASSERT_NE(d.CurrentDirection(), nullptr);
  EXPECT_EQ(d.CurrentDirection()->INDEX, c.expected);
  EXPECT_TRUE(gm().HasKey<UIEntryPopup>()) << "a direction from its first row opens with its card";
  EXPECT_TRUE(gm().HasKey<UIScriptOption>());
}

// With choice 108 and cut scene 21, rows 31 and 34 both qualify and the later one, 34, plays.
// Adding completed story 99 lets row 35 in as well: it lists 7 and 99, and one of them is enough.
// Scene 9 has the single row 61, which plays, and scene 7 has no row, so the expected index is 0.
INSTANTIATE_TEST_SUITE_P(Rows, MainStoryWalkTest,
                         ::testing::Values(WalkCase{"PrologueAtSceneZero", 0, {}, {}, {}, 10},
                                           WalkCase{"Unconditional", 3, {}, {}, {}, 30},
                                           // 32 and 33 need the same choice but are side-story conditions.
                                           WalkCase{"ChoiceMade", 3, {108}, {}, {}, 31},
                                           WalkCase{"CutSceneSeen", 3, {}, {21}, {}, 34},
                                           WalkCase{"LaterRowWins", 3, {108}, {21}, {}, 34},
                                           WalkCase{"AnyOfItsNeeds", 3, {108}, {21}, {99}, 35},
                                           WalkCase{"SideStoryKindNeverPlays", 9, {}, {}, {}, 61},
                                           WalkCase{"NoRowForTheScene", 7, {}, {}, {}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The sub number is taken from row 30 even though row 31 of the same scene has 2. The story type
// comes from the scene's row: scene 0 gives 1, scene 4 gives 2, and scene 5, which has no row,
// gives 0.
TEST_F(ScriptManagerTest, EpisodeLabelAndStoryTypes) {
  ScriptManager& d = director();
  user().ROUND.MAIN_INDEX = 3;
  EXPECT_EQ(d.GetMainStoryNum(), 3);
  EXPECT_EQ(d.GetSubStoryNum(), 1) << "the first row of the scene";
  EXPECT_EQ(d.GetStoryType(0), 1);
  EXPECT_EQ(d.GetStoryType(4), 2);
  EXPECT_EQ(d.GetStoryType(5), 0);
  // Checked before front() is called, since front() on an empty list is undefined. Row 50 is the
  // only one of type 5.
  ASSERT_EQ(d.SideStorySeqList().size(), 1U);
  EXPECT_EQ(d.SideStorySeqList().front()->INDEX, 50);
}

// ---- endings ----

struct EndingCase {
  const char* name;
  std::vector<int> complete, select;
  int expected;
};

class EndingChoiceTest : public ScriptManagerTest, public ::testing::WithParamInterface<EndingCase> {};

// Only the completed stories and the choices decide here. Without a match PlayEnding returns false
// and there is no current direction, which the check turns into index 0.
TEST_P(EndingChoiceTest, KindsInOrderAndTheRowWithMostConditions) {
  const EndingCase& c = GetParam();
  user().ROUND.COMPLETE_STORY = c.complete;
  user().ROUND.SELECT = c.select;
  ScriptManager& d = director();
  EXPECT_EQ(d.PlayEnding(), c.expected != 0);
  EXPECT_EQ(d.CurrentDirection() != nullptr ? d.CurrentDirection()->INDEX : 0, c.expected);
}

// Choices 1, 2 and 3 meet both 901 and 902, and 902 wins with three needs against two. Choices 2
// and 1 meet 901 alone, as 902 also needs 3, and their order does not matter. With results 40 and
// 41 done, 901, 903 and 904 all qualify and the happy one plays. Choice 1 alone meets neither
// happy row, which leaves 903. Result 43 is named by no row, so choices alone lead to nothing.
INSTANTIATE_TEST_SUITE_P(Rows, EndingChoiceTest,
                         ::testing::Values(EndingCase{"MostConditions", {40}, {1, 2, 3}, 902},
                                           EndingCase{"TieKeepsTheEarlier", {40}, {2, 1}, 901},
                                           EndingCase{"HappyBeforeNormal", {40, 41}, {1, 2}, 901},
                                           EndingCase{"NormalWhenNoHappy", {40}, {1}, 903},
                                           EndingCase{"OtherResult", {41}, {}, 904},
                                           EndingCase{"HiddenLast", {42}, {}, 905},
                                           EndingCase{"None", {43}, {1, 2, 3}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The totals come from the tables alone: scenes 1, 2 and 3 of the endings plus scenes 1 and 2 of
// the bad endings make 5.
TEST_F(ScriptManagerTest, EndingsCountOncePerSceneNumber) {
  ScriptManager& d = director();
  EXPECT_EQ(d.GetEndingCount(), 5) << "three ending scenes and two bad-ending scenes";
  EXPECT_EQ(d.GetBadEndingCount(), 2);
  // Both normal endings share scene 2; both bad endings of scene 1 as well; 1063 is accepted in
  // the round under way; 50 is a completed side story and 30 a main-story row.
  user().SYNTHESIS.COMPLETE_STORY = {903, 904, 901, 1061, 1062, 50, 30};
  // The round under way adds its bad ending 1063 to the count, but not its hidden ending 905,
  // which is why type 91 stays at 0 below.
  user().ROUND.COMPLETE_STORY = {1063, 905};
  // Type 93 gives 1 for 903 and 904 together, 92 gives 1 for 901, and 94 gives 2: scene 1 from
  // 1061 and 1062, and scene 2 from 1063. Type 0 is the sum of the endings, 1 + 1 + 0 + 2 = 4, and
  // leaves out the side story that type 5 counts.
  const std::pair<int, int> kCases[] = {{0, 4}, {93, 1}, {92, 1}, {91, 0}, {94, 2}, {5, 1}};
  for (const auto& [type, expected] : kCases) EXPECT_EQ(d.GetCompleteEndingCount(type), expected) << type;
}

struct HiddenCase {
  const char* name;
  std::vector<int> synthesis;
  // Becomes the spent amount of clovers in CONSUME_ITEM, which is kept apart from the clovers the
  // player still holds.
  int consumedClovers;
  bool open;
};

class HiddenChoiceTest : public ScriptManagerTest, public ::testing::WithParamInterface<HiddenCase> {};

// Each failing case breaks a single condition and keeps the other two, so a failure points to the
// condition that was not checked.
TEST_P(HiddenChoiceTest, OpensOnlyWhenAllThreeHold) {
  const HiddenCase& c = GetParam();
  // Both limits are inclusive: two bad endings and 50 spent clovers are enough, while 49 are not.
  dm().m_ListOfValueData = {{Constants::kIVALUE_MIN_BAD_ENDING_COUNT_FOR_HIDDEN, 2},
                            {Constants::kIVALUE_MIN_USED_CLOVER_FOR_HIDDEN, 50}};
  user().SYNTHESIS.COMPLETE_STORY = c.synthesis;
  user().CONSUME_ITEM = {{Constants::kITEM_CLOVER, c.consumedClovers}};
  SELECT_DATA hidden;
  hidden.HIDDEN = 1;
  EXPECT_EQ(director().IsHiddenSelectOpen(hidden), c.open);
}

// The bad endings are counted by scene here too: 1061 and 1063 lie in two scenes and make 2, while
// 1061 and 1062 share scene 1 and make only 1. Ending 903 is a normal one and does not stand in
// for the happy one.
INSTANTIATE_TEST_SUITE_P(Rows, HiddenChoiceTest,
                         ::testing::Values(HiddenCase{"AllThree", {901, 1061, 1063}, 50, true},
                                           HiddenCase{"NoHappyEnding", {903, 1061, 1063}, 50, false},
                                           HiddenCase{"TooFewBadEndings", {901, 1061, 1062}, 50, false},
                                           HiddenCase{"TooFewCloversSpent", {901, 1061, 1063}, 49, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- playing on ----

TEST_F(ScriptManagerTest, ALinkedDirectionPlaysOnWithNoRequest) {
  // Scene 4 has the single row 60, so it is known which direction plays and which index must be
  // recorded as finished.
  user().ROUND.MAIN_INDEX = 4;
  ScriptManager& d = director();
  ASSERT_TRUE(d.PlayMainStory());
  gm().Pop<UIEntryPopup>();  // the card's end starts the stepper
  ASSERT_TRUE(d.IsPlay());
  // Steps from row 1 to row 2, where the choice is made.
  ASSERT_TRUE(d.MoveToNext());
  // A choice at row 2 leads to row 3, the last, and names direction 61 to follow.
  d.SelectIndex(2, 61);
  EXPECT_EQ(user().FOLLOWING.NEXT_DIR_INDEX, 61);
  // False because row 3 is the last of DIR_A; the episode has to be finished before the link is
  // followed.
  EXPECT_FALSE(d.MoveToNext());
  d.FinishEpisode(false);
  ASSERT_NE(d.CurrentDirection(), nullptr);
  EXPECT_EQ(d.CurrentDirection()->INDEX, 61);
  EXPECT_TRUE(d.IsPlay()) << "plays on from its first row, without a card";
  EXPECT_FALSE(gm().HasKey<UIEntryPopup>());
  // Starting direction 61 uses up the link, and the finished 60 is noted in the saved position.
  // Were the link left in place, finishing 61 would lead back to 61.
  EXPECT_EQ(user().FOLLOWING.NEXT_DIR_INDEX, 0);
  EXPECT_EQ(user().FOLLOWING.COMPLETE_STORY, std::vector<int>{60});
  // The frame gives a request queued by the finish the chance to start, so that the next check
  // means something.
  Frames(1);
  EXPECT_FALSE(RequestInFlight());
}

// Scene 0 plays row 10, whose direction file is replaced by a broken one. The player must be told
// through the popup, and neither the local round nor the backend may take the episode as played.
TEST_F(ScriptManagerTest, ADirectionWhoseFilesDoNotLoadIsNotPlayedAndTheRoundStays) {
  const struct {
    const char* name;
    const char* file;  // what the direction file of scene 0 holds
  } cases[] = {
      {"empty", ""},
      {"not JSON", "[{\"INDEX\": 1},"},
      {"no rows", "[]"},
      {"a row index twice", R"([{"INDEX": 1}, {"INDEX": 2}, {"INDEX": 1}])"},
  };
  // The cases cover a file without text, one cut off in the middle, one that parses but has no
  // rows, and one in which index 1 appears twice. The last is valid JSON with rows, so it is
  // refused only if the indexes are checked for being unique.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("Scripts/DIR_A.json", c.file);
    user().ROUND.MAIN_INDEX = 0;
    ScriptManager& d = director();
    d.PlayMainStory();
    // The card's end is what would start the stepper, so it is closed before the test asks whether
    // anything plays.
    gm().Pop<UIEntryPopup>();
    Frames(2);
    EXPECT_FALSE(d.IsPlay()) << "an empty episode would be recorded finished by its first touch";
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40091, false));
    // The message is closed first, and then the story area is touched, because a touch is what
    // would carry an empty episode to its end.
    popup_->OnBtnConfirm();
    engine::Input::PostPointerDown({360, 185});
    engine::Input::PostPointerUp({360, 185});
    Frames(2);
    EXPECT_FALSE(RequestInFlight()) << "nothing is sent";
    // Row 10 leads on to scene 1, so a MAIN_INDEX still at 0 and no entry for 10 show that the
    // episode was not finished.
    EXPECT_EQ(user().ROUND.MAIN_INDEX, 0);
    EXPECT_FALSE(dm().HasRoundCompleteStory(10));
  }
}

// Index 555 is in none of the tables put by the fixture. The call has to report an error and open
// nothing, without clearing the saved position.
TEST_F(ScriptManagerTest, ASavedPositionThatNoTableHoldsPlaysNothing) {
  user().FOLLOWING.INDEX = 555;
  user().FOLLOWING.TYPE = 2;
  // The error count may already be above zero, so the check compares it with its value from before
  // the call.
  const int errors = engine::LogErrorCount();
  EXPECT_FALSE(director().PlayFollowingStory());
  EXPECT_GT(engine::LogErrorCount(), errors);
  EXPECT_EQ(user().FOLLOWING.INDEX, 555) << "the position stays saved";
  EXPECT_FALSE(gm().HasKey<UIScriptOption>());
}

// The rates of 100 and 0 take chance out of the test: scenes 3 to 5 must show an ad and scenes 6
// to 10 must not.
TEST_F(ScriptManagerTest, InterstitialsPlayOnlyInTheirScenesAtTheirRates) {
  ScriptManager& d = director();
  dm().m_ListOfValueData = {
      {Constants::kIVALUE_IS_AD_BEGIN_1, 3},       {Constants::kIVALUE_IS_AD_END_1, 5},
      {Constants::kIVALUE_IS_AD_SHOW_RATE_1, 100}, {Constants::kIVALUE_IS_AD_BEGIN_2, 6},
      {Constants::kIVALUE_IS_AD_END_2, 10},        {Constants::kIVALUE_IS_AD_SHOW_RATE_2, 0}};
  // Tries both ends of the ranges and the scenes just outside them. Scenes 3 and 5 show an ad, so
  // the bounds are inclusive, and scenes 2 and 11 belong to neither range.
  const std::pair<int, bool> kCases[] = {{2, false}, {3, true},   {5, true},
                                         {6, false}, {10, false}, {11, false}};
  for (const auto& [scene, shown] : kCases) {
    user().ROUND.MAIN_INDEX = scene;
    EXPECT_EQ(d.IsShowInterstitialAd(), shown) << scene;
  }
}

TEST_F(ScriptManagerTest, AnEndingReplaySendsNothingAndLeavesThroughTheCredits) {
  std::vector<int> credited;
  // Takes the place of the credits screen: it notes which ending was passed and calls done at
  // once, so the replay can end without a screen to close.
  StoryScreens::GetHooks().pushCredit = [&](const BASE_DIRECTION_SEQ_DATA& ending,
                                            std::function<void()> done) {
    credited.push_back(ending.INDEX);
    done();
    return true;
  };
  ScriptManager& d = director();
  // An index that is in no ending table is refused, and the same director can still start a valid
  // replay right after it.
  ASSERT_FALSE(d.EndingReplay(999));
  ASSERT_TRUE(d.EndingReplay(903));
  EXPECT_TRUE(d.IsReplay());
  gm().Pop<UIEntryPopup>();
  ASSERT_TRUE(d.IsPlay());
  // Play stops at once, but the credits come only after the fade out. The list of credited endings
  // is therefore checked after time has been run.
  d.FinishEpisode(false);
  EXPECT_FALSE(d.IsPlay());
  RunSeconds(2);  // the fade out
  EXPECT_EQ(credited, std::vector<int>{903});
  EXPECT_FALSE(d.IsReplay());
  EXPECT_EQ(d.CurrentDirection(), nullptr);
  EXPECT_FALSE(RequestInFlight());
  // A replay leaves no trace in the saved position, unlike a played direction, which is noted
  // there when it finishes.
  EXPECT_TRUE(user().FOLLOWING.COMPLETE_STORY.empty());
}

// ---- with the backend ----

class SavedBadEndingTest : public ScriptManagerTest {
 protected:
  // Signs in a player whose saved position is row 2 of direction 60, with bad ending 1061 pending.
  // The user record has to be complete before StartBackend and the sign-in, since the client takes
  // its data from there.
  void SignIn(int hearts, int clovers) {
    config_.new_user = backend::Json::parse(R"({"NICK": "Ann", "ROUND": {"MAIN_INDEX": 4},
        "FOLLOWING": {"INDEX": 60, "TYPE": 2, "SCRIPT_INDEX": 2, "BAD_INDEX": 1061, "BAD_SCRIPT_INDEX": 1},
        "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0}, "RENEWAL": 1})");
    // The keys are item ids written as text: 1001 for hearts and 2000 for clovers, the same
    // numbers the popup icons carry.
    config_.new_user["ITEM"] = {{"1001", hearts}, {"2000", clovers}};
    StartBackend();
    SignInGuest();
    // Going on from a bad ending costs 3 hearts, and a heart costs 10 clovers. The amounts given
    // to SignIn are chosen around these two prices.
    dm().m_ListOfValueData = {{Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING, 3},
                              {Constants::kIVALUE_HEART_PRICE, 10}};
  }
  // Resumes the saved row; the save goes out and the heart offer opens.
  void ResumeToOffer() {
    ASSERT_TRUE(director().PlayFollowingStory());
    // Play starts at the saved row 2 and not at row 1 of the direction.
    EXPECT_EQ(director().GetCurrentIndex(), 2);
    // The offer is looked for only after the save has been answered, so the request has to settle
    // first.
    ASSERT_TRUE(Settle());
    ASSERT_NE(itemPopup(), nullptr);
  }
};

// Row 60 is played to its end with a link to direction 777, which is in no table. The first finish
// saves the position at the last row, and the second, now without the link, completes the
// direction.
TEST_F(ScriptManagerTest, ALinkedDirectionThatNoTableHoldsIsSavedAndTheNextPlayClosesItWithoutTheLink) {
  config_.new_user = backend::Json::parse(R"({"NICK": "Ann", "ROUND": {"MAIN_INDEX": 4}, "RENEWAL": 1,
                                              "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0}})");
  // This story's rows are the test's own: a backend with the demo's tables would refuse them.
  config_.content.clear();
  StartBackend();
  SignInGuest();
  ScriptManager& d = director();
  ASSERT_TRUE(d.PlayMainStory());
  gm().Pop<UIEntryPopup>();
  // Walks to the last row, since MoveToNext returns false when no row follows.
  while (d.MoveToNext()) {
  }
  d.SetNextDirectionIndex(777);
  const int errors = engine::LogErrorCount();
  // The link cannot be followed, so an error is logged and the position is saved, but the
  // direction is not yet counted as finished.
  d.FinishEpisode(false);
  EXPECT_GT(engine::LogErrorCount(), errors);
  ASSERT_TRUE(Settle());
  RunSeconds(2);  // the fade out
  EXPECT_FALSE(d.IsPlay());
  EXPECT_EQ(d.CurrentDirection(), nullptr);
  // Read from the backend's records and not from the client's memory, so this shows that the save
  // arrived.
  const auto saved = FreshRecords()["FOLLOWING"];
  EXPECT_EQ(saved["INDEX"], 60);
  EXPECT_EQ(saved["SCRIPT_INDEX"], 3);
  // The next play resumes at that last row; finishing it finishes the direction.
  ASSERT_TRUE(d.PlayFollowingStory());
  EXPECT_EQ(d.GetCurrentIndex(), 3);
  d.FinishEpisode(false);
  ASSERT_TRUE(Settle());
  // Scene 5 is the NEXT_SCEN_NUMBER of row 60, so the round has moved on exactly as it would have
  // without a link.
  EXPECT_EQ(user().ROUND.MAIN_INDEX, 5);
  EXPECT_TRUE(dm().HasRoundCompleteStory(60));
}

// Three hearts are exactly the price, so the offer is for hearts and not for buying them.
TEST_F(SavedBadEndingTest, ResumingAtTheSavedRowOpensTheHeartOfferForTheFullPrice) {
  SignIn(3, 0);
  ResumeToOffer();
  EXPECT_EQ(itemPopup()->Icon(), "ITEM_1001");
  // Stops the test before front() is called on an empty log. Play resumed at row 2, so the first
  // entry is the line of row 1.
  ASSERT_FALSE(director().Log().empty());
  EXPECT_EQ(director().Log().front().SCRIPT, "line 1") << "the rows passed over are in the log";
  EXPECT_EQ(FreshRecords()["FOLLOWING"]["BAD_INDEX"], 1061) << "the save reached the backend";
}

// One heart is below the price of three. Confirming therefore changes the offer to a heart for
// clovers, and with no clovers against a price of 10 the second confirm ends in the shortage
// popup.
TEST_F(SavedBadEndingTest, TooFewHeartsForThePriceOffersToBuyOneAndSendsNothing) {
  SignIn(1, 0);
  ResumeToOffer();
  itemPopup()->OnTouchConfirm();
  Frames(1);
  EXPECT_FALSE(RequestInFlight());
  ASSERT_NE(itemPopup(), nullptr) << "the offer to buy a heart";
  EXPECT_EQ(itemPopup()->Icon(), "ITEM_2000");
  // The one heart is still there: a price that cannot be met in full must not take a part of it.
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_HEART), 1);
  // Too few clovers: the shortage popup, nothing sent.
  itemPopup()->OnTouchConfirm();
  Frames(1);
  EXPECT_FALSE(RequestInFlight());
  EXPECT_TRUE(PopupShown());
}

TEST_F(SavedBadEndingTest, TouchesBehindTheOfferDoNothingAndAfterTheBackKeyATouchBringsItBack) {
  SignIn(3, 0);
  ResumeToOffer();
  // Posts a full press and release on the story area and runs two frames, so that the input is
  // handled before the next check.
  auto tapStory = [&] {
    engine::Input::PostPointerDown({360, 185});
    engine::Input::PostPointerUp({360, 185});
    Frames(2);
  };
  tapStory();
  EXPECT_FALSE(RequestInFlight()) << "the offer covers the story";
  PressBack();
  Frames(1);
  // The back key only closes the offer: no request goes out, and all three hearts are kept.
  EXPECT_EQ(itemPopup(), nullptr);
  EXPECT_FALSE(RequestInFlight());
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_HEART), 3);
  // The saved row is the last one played here: a touch finishes it again and offers the hearts.
  ASSERT_TRUE(director().IsPlay());
  // Moves to the last row, so that the touches that follow finish the episode instead of stepping
  // through it.
  while (director().MoveToNext()) {
  }
  // Taps until the offer is back, settling any request after each touch. The limit of five keeps
  // the test from hanging if the offer does not return.
  for (int i = 0; i < 5 && itemPopup() == nullptr; ++i) {
    tapStory();
    ASSERT_TRUE(Settle());
  }
  EXPECT_NE(itemPopup(), nullptr);
}

}  // namespace
}  // namespace Vantor::testing
