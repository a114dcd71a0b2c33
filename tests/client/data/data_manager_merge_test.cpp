/*
 * Checks how server answers reach the local user and server records. A test usually loads a whole
 * answer with SetUserData, applies a partial one with MergeUpdate, then reads the live record
 * through u() and the fixture's recorders. A whole answer replaces the old copy, while a partial
 * one changes what it names. Null clears certain records and the lists nested in them, and input
 * that can't be read leaves stored data as it was. Server data goes through SetServerData, which
 * picks parts by platform, client version and language.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/data/data_fixture.h"

namespace Vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A whole user-data answer with something in every merged part.
constexpr const char* kGetAll = R"({
  "NICK": "Mina", "DT": 1700000000001, "LOBBY_CHAR_INDEX": 2, "COMPLETE_STORY": {"5": 1},
  "HEART": {"CONSUME_DT": 1700000000002, "AD_QTY": 1},
  "ROUND": {"MAIN_INDEX": 4, "CONSUME_KEY": 2, "SELECT": {"101": 1, "102": 1}, "COMPLETE_STORY": {"1001": 1},
            "CUT_SCENE": {"7": 1}},
  "SYNTHESIS": {"COMPLETE_COUNT": 1, "SELECT": {"300": 1}, "COMPLETE_STORY": {"1051": 1}, "CUT_SCENE": {}},
  "ITEM": {"1000": 5, "2000": "120", "1001": 3},
  "CONSUME_ITEM": {"1000": 9},
  "FOLLOWING": {"INDEX": 1004, "SCRIPT_INDEX": 12, "SELECT": {"110": 1}, "CUT_SCENE": {"8": 1},
                "COMPLETE_STORY": {}, "INTIMACY": {"3": 5, "DT": 1}},
  "SIDE_FOLLOWING": {"INDEX": 1041, "SELECT": {"900": 1}},
  "MAIL": {"17000000000001": {"MAIL_ID": 17000000000001, "TITLE": "Hi", "REWARD": [{"ITEM_CODE": 2000, "QTY": 5}]}},
  "PURCHASE": {"3301": {"1700000000100": "GPA.1", "1700000000200": "GPA.2"}},
  "SIDE_STORY": {"1041": 1}, "EPISODE": {"2031": 1}, "EVIDENCE_PREV": {"1": 1, "2": 1}, "EVIDENCE": {"1": 1},
  "TWITTER_SHARED": {"91005": 1}, "FACEBOOK_SHARED": {}, "INSTAGRAM_SHARED": {"1051": 1},
  "CHARACTER": {"12": 1700000000000, "DT": 1700000000000}, "CLOTHES": {"3001": 1},
  "INTIMACY": {"3": 25, "DT": 1}, "COMPLETE_TUTORIAL": {"1": 1, "DT": 2}
})";

// The level rows decide which intimacy changes count as a level-up. The 25 points of the sample
// answer are level 2, and 55 points are level 3.
class MergeTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    dm().m_ListOfIntimacy = {{1, 0, 19}, {2, 20, 49}, {3, 50, 99}};
  }
  // Returns the manager's live record, so a check made after a merge sees the new state. Copy it
  // to keep the earlier one.
  USER_DATA& u() { return dm().UserData(); }
};

TEST_F(MergeTest, GetAllFillsEveryPart) {
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  EXPECT_EQ(u().NICK, "Mina");
  EXPECT_EQ(u().DT, 1700000000001);
  EXPECT_EQ(u().HEART.CONSUME_DT, 1700000000002);
  EXPECT_EQ(u().ROUND.MAIN_INDEX, 4);
  EXPECT_EQ(u().ROUND.CONSUME_KEY, 2);
  EXPECT_THAT(u().ROUND.SELECT, ElementsAre(101, 102));
  EXPECT_EQ(u().SYNTHESIS.COMPLETE_COUNT, 1);
  // The answer sends this count as the text "120"; it must read the same as a number.
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), 120);
  EXPECT_EQ(dm().GetConsumeItemCount(Constants::kITEM_KEY), 9);
  EXPECT_EQ(u().FOLLOWING.INDEX, 1004);
  EXPECT_THAT(u().FOLLOWING.CUT_SCENE, ElementsAre(8));
  // One row, not two: the "DT" key beside character 3 is a time and must not become a character.
  ASSERT_EQ(u().FOLLOWING.INTIMACY.size(), 1u);
  EXPECT_EQ(u().FOLLOWING.INTIMACY[0].QTY, 5);
  EXPECT_EQ(u().SIDE_FOLLOWING.INDEX, 1041);
  ASSERT_EQ(u().MAIL.size(), 1u);
  EXPECT_EQ(u().MAIL[0].REWARD[0].INDEX, 2000) << "rewards are read through INDEX";
  // PURCHASE nests transaction ids under a product and then a time. Two times under 3301 therefore
  // give two receipts, both with the same product.
  EXPECT_THAT(receipts, ElementsAre("3301@1700000000100=GPA.1", "3301@1700000000200=GPA.2"));
  EXPECT_EQ(receiptsCleared, 1);
  EXPECT_THAT(u().EVIDENCE_PREV, ElementsAre(1, 2));
  EXPECT_THAT(u().CHARACTER, ElementsAre(12)) << "\"DT\" rides beside the indexes and is skipped";
  EXPECT_THAT(u().COMPLETE_TUTORIAL, ElementsAre(1));
  EXPECT_EQ(dm().GetCurrentIntimacy(3), 25);
  EXPECT_TRUE(toasts.empty()) << "no level-up toasts when the whole copy arrives";
  // The answer has no ad remover among its items, so the hook is told false, and just once.
  EXPECT_THAT(ignoreAds, ElementsAre(false));
}

// The second answer names only NICK and ITEM. The zeros and empty lists show that nothing else
// survives from the first, whereas MergeUpdate would have kept those parts.
TEST_F(MergeTest, GetAllReplacesTheOldCopy) {
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  ASSERT_TRUE(dm().SetUserData(R"({"NICK": "B", "ITEM": {"3103": 1}})"));
  EXPECT_EQ(u().NICK, "B");
  EXPECT_EQ(u().ROUND.MAIN_INDEX, 0);
  EXPECT_THAT(u().ROUND.SELECT, IsEmpty());
  EXPECT_EQ(u().FOLLOWING.INDEX, 0);
  EXPECT_THAT(u().MAIL, IsEmpty());
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 0);
  // The false comes from the first answer. The second reports true twice but hides the banner
  // once, so this also pins how often the hooks fire.
  EXPECT_THAT(ignoreAds, ElementsAre(false, true, true)) << "owning the ad remover switches ads off";
  EXPECT_EQ(bannerHidden, 1);
}

// Absent and null mean different things here. A part that isn't named keeps its state, while null
// resets the record, including its lists.
TEST_F(MergeTest, FollowingNullClearsAndAbsentLeavesAlone) {
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  dm().MergeUpdate(R"({"NICK": "C"})");
  EXPECT_EQ(u().FOLLOWING.INDEX, 1004);
  EXPECT_EQ(u().SIDE_FOLLOWING.INDEX, 1041);
  EXPECT_EQ(u().ROUND.MAIN_INDEX, 4);

  dm().MergeUpdate(R"({"FOLLOWING": null})");
  EXPECT_EQ(u().FOLLOWING.INDEX, 0);
  EXPECT_THAT(u().FOLLOWING.SELECT, IsEmpty());
  EXPECT_THAT(u().FOLLOWING.INTIMACY, IsEmpty());
  // The two following records are separate: clearing one must not reach the other.
  EXPECT_EQ(u().SIDE_FOLLOWING.INDEX, 1041);

  dm().MergeUpdate(R"({"SIDE_FOLLOWING": null, "ROUND": null})");
  EXPECT_EQ(u().SIDE_FOLLOWING.INDEX, 0);
  EXPECT_EQ(u().ROUND.MAIN_INDEX, 0);
  EXPECT_THAT(u().ROUND.COMPLETE_STORY, IsEmpty());
}

// Null works one level down as well: it empties the named list, while a list given as an object
// adds its keys to the ones already there.
TEST_F(MergeTest, ANullIndexListInsideARecordClearsThatList) {
  struct Case {
    const char* answer;
    // Picks the list to check after the merge. The lambdas spell out their reference return type
    // because a deduced one would return a copy, and std::function would then hand back a
    // reference to a destroyed temporary.
    std::function<const std::vector<int>&(USER_DATA&)> list;
    std::vector<int> expected;
  };
  // Most rows clear a list with null. The third is the contrast: the sample holds 101 and 102, so
  // merging 103 gives all three.
  const std::vector<Case> cases = {
      {R"({"ROUND": {"MAIN_INDEX": 1, "SELECT": null, "CUT_SCENE": null, "COMPLETE_STORY": null}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.ROUND.SELECT; },
       {}},
      {R"({"ROUND": {"MAIN_INDEX": 1, "COMPLETE_STORY": null}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.ROUND.COMPLETE_STORY; },
       {}},
      {R"({"ROUND": {"MAIN_INDEX": 5, "SELECT": {"103": 1}}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.ROUND.SELECT; },
       {101, 102, 103}},
      {R"({"SYNTHESIS": {"CUT_SCENE": {"9": 1}, "SELECT": null}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.SYNTHESIS.SELECT; },
       {}},
      {R"({"SYNTHESIS": {"COMPLETE_STORY": null}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.SYNTHESIS.COMPLETE_STORY; },
       {}},
      {R"({"FOLLOWING": {"INDEX": 1005, "SELECT": null, "CUT_SCENE": {"11": 1}}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.FOLLOWING.SELECT; },
       {}},
      {R"({"FOLLOWING": {"INDEX": 1005, "CUT_SCENE": null}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.FOLLOWING.CUT_SCENE; },
       {}},
      {R"({"SIDE_FOLLOWING": {"SELECT": null}})",
       [](USER_DATA& d) -> const std::vector<int>& { return d.SIDE_FOLLOWING.SELECT; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Reloading the sample before each row gives the list entries to lose; without it, a list
    // emptied by an earlier row could pass unnoticed.
    ASSERT_TRUE(dm().SetUserData(kGetAll));
    EXPECT_TRUE(dm().MergeUpdate(c.answer).merged);
    EXPECT_EQ(c.list(u()), c.expected);
  }
  // The rest of a record with a cleared list still merges.
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  dm().MergeUpdate(
      R"({"FOLLOWING": {"INDEX": 1005, "SELECT": null, "CUT_SCENE": {"11": 1}, "INTIMACY": null}})");
  EXPECT_EQ(u().FOLLOWING.INDEX, 1005);
  // The answer doesn't name SCRIPT_INDEX, so 12 stays. CUT_SCENE grows from 8 to 8 and 11 although
  // SELECT beside it was cleared.
  EXPECT_EQ(u().FOLLOWING.SCRIPT_INDEX, 12);
  EXPECT_THAT(u().FOLLOWING.CUT_SCENE, ElementsAre(8, 11));
  EXPECT_THAT(u().FOLLOWING.INTIMACY, IsEmpty());
}

TEST_F(MergeTest, ItemCountsAsNumbersOrText) {
  // Runs once with no row for the item and once with a row to overwrite. The size check below
  // expects one row either way, so an update must not add a second.
  for (const bool hadRow : {false, true}) {
    SCOPED_TRACE(hadRow);
    ASSERT_TRUE(dm().SetUserData(hadRow ? R"({"ITEM": {"1001": 1}})" : "{}"));
    dm().MergeUpdate(R"({"ITEM": {"1001": "2"}})");
    EXPECT_EQ(dm().GetItemCount(Constants::kITEM_HEART), 2);
    EXPECT_EQ(u().ITEM.size(), 1u);
  }
  // Readable and unreadable counts share one answer to show that a bad entry is skipped alone: 4.0
  // is taken as 4, "lots" is not a number, and 1e20 doesn't fit an int.
  dm().MergeUpdate(R"({"ITEM": {"1000": 4.0, "2000": "lots", "1001": -1, "5000": 1e20, "DT": 5, "x": 1}})");
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 4);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), 0);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_HEART), 2) << "a negative count is refused";
  EXPECT_EQ(dm().GetItemCount(5000), 0);
  // Guards against the keys "DT" and "x" being read as item 0.
  EXPECT_EQ(dm().GetItemCount(0), 0);
}

// Counts are replaced while index sets grow. Keys go from 5 to 2, not to 7, but evidence 3 joins 1
// and 2, and side story 1041, sent again, isn't listed twice.
TEST_F(MergeTest, UpdateMergesEachPartAndReportsWhatItCarried) {
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  const UpdateMergeResult r = dm().MergeUpdate(R"({
    "ITEM": {"1000": 2}, "CONSUME_ITEM": {"1000": 12}, "EVIDENCE_PREV": {"3": 1}, "CLOTHES": {"3002": 1},
    "SIDE_STORY": {"1041": 1, "1042": 1}, "COMPLETE_BAD_ENDING_COUNT": 3, "HEART": {"AD_QTY": 2},
    "INTIMACY": {"3": 55}, "CHARACTER": {"13": 1}, "EPISODE": null
  })");
  EXPECT_TRUE(r.merged);
  EXPECT_TRUE(r.hadEvidencePrev);
  EXPECT_TRUE(r.hadConsumeItem);
  EXPECT_TRUE(r.hadCompleteBadEndingCount);
  // ASSERT is needed here, because reading an empty optional on the next line would be undefined.
  ASSERT_TRUE(r.clothes.has_value());
  EXPECT_TRUE(r.clothes->contains("3002"));
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 2);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), 120);
  EXPECT_THAT(u().EVIDENCE_PREV, ElementsAre(1, 2, 3));
  EXPECT_THAT(u().SIDE_STORY, ElementsAre(1041, 1042));
  EXPECT_THAT(u().CLOTHES, ElementsAre(3001, 3002));
  EXPECT_THAT(u().CHARACTER, ElementsAre(12, 13));
  EXPECT_THAT(u().EPISODE, ElementsAre(2031)) << "a top-level null index set changes nothing";
  EXPECT_EQ(u().COMPLETE_BAD_ENDING_COUNT, 3);
  EXPECT_EQ(u().HEART.AD_QTY, 2);
  EXPECT_EQ(u().HEART.CONSUME_DT, 1700000000002) << "a nested record keeps the fields not named";
  EXPECT_EQ(u().FOLLOWING.INDEX, 1004);
  // Intimacy goes from 25 to 55. The fixture's text for code 3 is "T3", which takes the place of
  // {0} in the toast line.
  EXPECT_THAT(toasts, ElementsAre("T3 feels closer")) << "level 2 to level 3";

  // An empty object is still a valid answer, so merged is true. The flags describe this answer
  // alone and carry nothing over from the previous call.
  const UpdateMergeResult none = dm().MergeUpdate("{}");
  EXPECT_TRUE(none.merged);
  EXPECT_FALSE(none.hadEvidencePrev || none.hadConsumeItem || none.hadCompleteBadEndingCount);
  EXPECT_FALSE(none.clothes.has_value());
}

// Each key in MAIL is handled by itself: a known id is updated in place, an unknown one adds a
// mail, and null removes one. Null for an id that isn't held, such as the one ending in 99, does
// nothing.
TEST_F(MergeTest, MailKeysAddOverwriteAndRemove) {
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  // Loading the sample may already have signalled a change, so the counter restarts to cover the
  // next merge alone.
  mailChanged = 0;
  dm().MergeUpdate(R"({"MAIL": {
    "17000000000001": {"OPEN_DT": 5},
    "17000000000002": {"TITLE": "New", "TYPE": 2, "REWARD": [{"ITEM_CODE": 1000, "QTY": 1}, {"QTY": 2}]},
    "17000000000099": null
  }})");
  ASSERT_EQ(u().MAIL.size(), 2u);
  EXPECT_EQ(u().MAIL[0].OPEN_DT, 5);
  // The body named only OPEN_DT, so the title from the first answer has to remain.
  EXPECT_EQ(u().MAIL[0].TITLE, "Hi");
  const MAIL_DATA* added = dm().GetMailData(17000000000002);
  ASSERT_NE(added, nullptr) << "a body without MAIL_ID takes its key";
  EXPECT_EQ(added->TYPE, kMAIL_TYPE::Expire);
  EXPECT_EQ(added->REWARD[0].INDEX, 1000);
  // A reward without ITEM_CODE is kept with index 0 and not dropped, so positions in the list
  // still match the answer.
  EXPECT_EQ(added->REWARD[1].INDEX, 0);
  // Three keys were handled, but the hook fires once per merge, not once per mail.
  EXPECT_EQ(mailChanged, 1);

  dm().MergeUpdate(R"({"MAIL": {"17000000000001": null}})");
  ASSERT_EQ(u().MAIL.size(), 1u);
  // With the first mail removed, the second moves to place 0, so a position in the list doesn't
  // identify a mail across merges.
  EXPECT_EQ(u().MAIL[0].MAIL_ID, 17000000000002);
}

TEST_F(MergeTest, MalformedAnswersNeverCostTheRecords) {
  ASSERT_TRUE(dm().SetUserData(kGetAll));
  // A copy, not a reference; comparing the live record with itself would prove nothing.
  const USER_DATA before = u();
  // Some of these are valid JSON, such as null and 42, but none is an object. Both calls must
  // refuse them before changing anything.
  for (const char* bad : {"", "[1, 2]", "null", "\"text\"", "{\"ITEM\": ", "42"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(dm().SetUserData(bad));
    EXPECT_FALSE(dm().MergeUpdate(bad).merged);
  }
  // Comparing the JSON text of both records covers the written fields together, without a check
  // for each one.
  EXPECT_EQ(engine::json::ToJson(u()), engine::json::ToJson(before));

  // Wrong shapes inside an object: each part keeps what it can.
  const UpdateMergeResult r = dm().MergeUpdate(R"({
    "ROUND": 5, "FOLLOWING": [1], "SYNTHESIS": {"SELECT": [1, 2], "COMPLETE_COUNT": "x"},
    "ITEM": [1000, 3], "MAIL": {"abc": {}, "17000000000003": 7}, "PURCHASE": {"3301": {"x": "GPA", "5": 6}},
    "SIDE_STORY": "1042", "INTIMACY": {"3": {"a": 1}}, "NICK": 7, "DT": 1e300, "HEART": null,
    "COMPLETE_NORMAL_ENDING_COUNT": 99999999999, "LAST_ENDING_TYPE": 93
  })");
  // The answer as a whole is an object, so the merge counts as done even though most of its parts
  // are refused.
  EXPECT_TRUE(r.merged);
  EXPECT_EQ(u().ROUND.MAIN_INDEX, 4);
  EXPECT_EQ(u().FOLLOWING.INDEX, 1004);
  // SELECT came as an array, but index sets are objects whose keys are the indexes, so the old
  // list stays.
  EXPECT_EQ(u().SYNTHESIS.SELECT, before.SYNTHESIS.SELECT);
  EXPECT_EQ(u().SYNTHESIS.COMPLETE_COUNT, 1);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 5);
  // Neither mail is added: "abc" is not a number, and the other key has a number where a body
  // belongs.
  EXPECT_EQ(u().MAIL.size(), 1u);
  EXPECT_EQ(u().SIDE_STORY, before.SIDE_STORY);
  EXPECT_EQ(dm().GetCurrentIntimacy(3), 25);
  EXPECT_EQ(u().NICK, "Mina");
  EXPECT_EQ(u().DT, 1700000000001);
  // 99999999999 is above 2147483647, the largest 32-bit int. The field keeps its 0 and must not
  // take a wrapped value.
  EXPECT_EQ(u().COMPLETE_NORMAL_ENDING_COUNT, 0);
  EXPECT_EQ(u().LAST_ENDING_TYPE, 93) << "the readable fields still land";
  // Still the two receipts from the sample; the time "x" and the numeric id 6 are both refused.
  EXPECT_EQ(receipts.size(), 2u);
  // A lower bound is enough: refused parts must leave a trace in the log, but the exact number of
  // warnings isn't fixed.
  EXPECT_GT(engine::LogWarningCount(), 5);
}

// Values directly under the platform serve as defaults, and the matching VERSION entry overrides
// what it names. Bundle version 7 becomes 9, while the URL, which the entry lacks, stays. The IOS
// block must not leak in.
TEST_F(MergeTest, ServerDataTakesThePlatformEntryOfThisVersion) {
  // Set before the answer is read, so that the Korean notices are the ones chosen.
  language = "Korean";
  ASSERT_TRUE(dm().SetServerData(R"({
    "DT": 1700000000500, "ENABLE_TUTORIAL": true, "MAIL": {"1": {}},
    "PLATFORM": {"AOS": {"ESSENTIAL_VERSION": 20, "URL": "store://default", "BUNDLE_VERSION": 7,
                         "VERSION": [{"VERSION_CODE": 22, "BUNDLE_VERSION": 8},
                                     {"VERSION_CODE": 23, "BUNDLE_VERSION": 9},
                                     {"VERSION_CODE": 23, "BUNDLE_VERSION": 10}]},
                 "IOS": {"ESSENTIAL_VERSION": 99}},
    "NOTICE": {"English": [{"IMAGE_PATH": "en.png"}],
               "Korean": [{"IMAGE_PATH": "ko1.png", "STDT": 5}, 3, {"IMAGE_PATH": "ko2.png"}]}
  })"));
  const SERVER_DATA& s = dm().ServerData();
  EXPECT_EQ(s.DT, 1700000000500);
  EXPECT_TRUE(s.ENABLE_TUTORIAL);
  EXPECT_EQ(s.PLATFORM.ESSENTIAL_VERSION, 20);
  EXPECT_EQ(s.PLATFORM.URL, "store://default");
  EXPECT_EQ(s.PLATFORM.BUNDLE_VERSION, 9) << "the first entry for this client's version wins";
  // The Korean list has three elements, but the bare 3 is not an object and is skipped, leaving
  // two.
  ASSERT_EQ(s.NOTICE.size(), 2u);
  EXPECT_EQ(s.NOTICE[0].IMAGE_PATH, "ko1.png");
  EXPECT_EQ(s.NOTICE[0].STDT, 5);

  ASSERT_TRUE(dm().SetServerData(R"({"PLATFORM": {"AOS": {"BUNDLE_VERSION": 7,
                                       "VERSION": [{"VERSION_CODE": 22, "BUNDLE_VERSION": 8}]}}})"));
  EXPECT_EQ(dm().ServerData().PLATFORM.BUNDLE_VERSION, 7) << "no entry for this version: the defaults stand";
  // This answer names neither NOTICE nor ENABLE_TUTORIAL. Both go back to their defaults, so
  // server data is replaced and not merged.
  EXPECT_TRUE(dm().ServerData().NOTICE.empty());
  EXPECT_FALSE(dm().ServerData().ENABLE_TUTORIAL);
  EXPECT_FALSE(dm().SetServerData("[]"));
  // The refused array leaves the last good answer in place.
  EXPECT_EQ(dm().ServerData().PLATFORM.BUNDLE_VERSION, 7);
}

}  // namespace
}  // namespace Vantor::testing
