/*
 * Checks how JSON fills plain records and how records turn back into JSON. Fill changes the fields
 * whose keys are present and usable, leaves the others alone and notes problems in an optional
 * report; FromJson starts from a record with its defaults. The last test covers the ordered JSON
 * type, whose key order shows in the dumped text.
 */
#include "platform/json/fill.h"

#include <gtest/gtest.h>

#include "platform/json/ordered.h"

namespace engine::json {
namespace {

enum class kKIND { kNONE = 0, kMAIN = 1, kSIDE = 2 };

// COUNT defaults to 1, so a default that was kept can be told from a field set to zero.
struct REWARD_DATA {
  int ITEM = 0;
  int COUNT = 1;
  VT_RECORD(REWARD_DATA, ITEM, COUNT)
};

struct SAMPLE_DATA {
  int INDEX = -1;
  std::int64_t TIME = 0;
  std::uint64_t BIG = 0;
  double RATE = 0.5;
  bool OPEN = false;
  std::string NAME = "unset";
  kKIND KIND = kKIND::kNONE;
  std::vector<int> LIST;
  REWARD_DATA REWARD;
  std::vector<REWARD_DATA> REWARDS;
  std::map<std::string, int> COUNTS;
  VT_RECORD(SAMPLE_DATA, INDEX, TIME, BIG, RATE, OPEN, NAME, KIND, LIST, REWARD, REWARDS, COUNTS)
};

TEST(FillTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  FillReport report;
  auto r = FromJson<SAMPLE_DATA>(Json::parse(R"({"INDEX": 7, "EXTRA": "ignored", "REWARD": {"ITEM": 2000}})"), &report);
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(r.INDEX, 7);
  EXPECT_EQ(r.NAME, "unset");
  EXPECT_DOUBLE_EQ(r.RATE, 0.5);
  EXPECT_EQ(r.REWARD.ITEM, 2000);
  EXPECT_EQ(r.REWARD.COUNT, 1) << "nested defaults stand too";
}

TEST(FillTest, SixtyFourBitNumbersAreExact) {
  auto r = FromJson<SAMPLE_DATA>(Json::parse(R"({"TIME": 9007199254740993, "BIG": 18446744073709551615})"));
  // This is 2^53 + 1; by way of a double it would come back as 9007199254740992. BIG is 2^64 - 1,
  // which does not fit a signed 64-bit number either.
  EXPECT_EQ(r.TIME, 9007199254740993LL) << "beyond a double's 53 bits";
  EXPECT_EQ(r.BIG, 18446744073709551615ULL);
}

TEST(FillTest, NestedRecordsListsMapsAndEnumsFill) {
  // OPEN is given as the number 1 and still fills a bool. The second reward has no COUNT, so it
  // gets the default of 1.
  auto r = FromJson<SAMPLE_DATA>(Json::parse(
      R"({"LIST": [3, 1, 2], "KIND": 2, "OPEN": 1, "REWARDS": [{"ITEM": 1000, "COUNT": 5}, {"ITEM": 1001}],
          "COUNTS": {"1000": 4}})"));
  EXPECT_EQ(r.LIST, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(r.KIND, kKIND::kSIDE);
  EXPECT_TRUE(r.OPEN);
  ASSERT_EQ(r.REWARDS.size(), 2U);
  EXPECT_EQ(r.REWARDS[1].ITEM, 1001);
  EXPECT_EQ(r.REWARDS[1].COUNT, 1);
  EXPECT_EQ(r.COUNTS.at("1000"), 4);
}

TEST(FillTest, BadValuesKeepTheFieldAndAreReportedOneByOne) {
  SAMPLE_DATA r;
  // Differs from the default of -1, so the check below tells a kept value from a reset one.
  r.INDEX = 3;
  FillReport report;
  Fill(r, Json::parse(R"({"INDEX": "x", "NAME": 12, "COUNT": 1, "LIST": [1, "two", 3], "TIME": 1.5,
                          "REWARD": {"ITEM": 4294967296}, "BIG": -1})"),
       &report);
  EXPECT_EQ(r.INDEX, 3);
  EXPECT_EQ(r.NAME, "unset");
  EXPECT_EQ(r.LIST, (std::vector<int>{1, 3})) << "the bad element is dropped";
  EXPECT_EQ(r.TIME, 0);
  EXPECT_EQ(r.REWARD.ITEM, 0);
  EXPECT_EQ(r.BIG, 0U);
  // The six are INDEX, NAME, the "two" in LIST, TIME, REWARD.ITEM and BIG. COUNT is no field of
  // SAMPLE_DATA, so it is ignored and not reported. ITEM is 2^32, which cut to 32 bits would be 0,
  // the same as its default; the count shows that it was refused.
  EXPECT_EQ(report.problems.size(), 6U);
  EXPECT_FALSE(Fill(r, Json::parse("[1,2]"), &report)) << "not an object";
}

TEST(FillTest, OverwritingAnExistingRecordChangesOnlyWhatIsGiven) {
  SAMPLE_DATA r = FromJson<SAMPLE_DATA>(Json::parse(R"({"INDEX": 1, "NAME": "first", "LIST": [1]})"));
  Fill(r, Json::parse(R"({"NAME": "second"})"));
  EXPECT_EQ(r.INDEX, 1);
  EXPECT_EQ(r.NAME, "second");
  EXPECT_EQ(r.LIST, (std::vector<int>{1}));
}

TEST(FillTest, RecordsRoundTrip) {
  SAMPLE_DATA a = FromJson<SAMPLE_DATA>(Json::parse(R"({"INDEX": 5, "TIME": -12, "KIND": 1, "REWARDS": [{"ITEM": 9}]})"));
  SAMPLE_DATA b = FromJson<SAMPLE_DATA>(ToJson(a));
  EXPECT_EQ(ToJson(a), ToJson(b));
  EXPECT_EQ(ToJson(b)["KIND"], 1);
}

TEST(OrderedJsonTest, KeepsInsertionOrderAndARepeatedKeyReplacesInPlace) {
  OrderedJson packet;
  packet["ITEM"] = {{"2000", 5}};
  packet["ROUND"] = 1;
  packet["LOG"] = "x";
  // ROUND takes the new value but stays between ITEM and LOG.
  packet["ROUND"] = 2;
  EXPECT_EQ(Dump(packet), R"({"ITEM":{"2000":5},"ROUND":2,"LOG":"x"})");
}

}  // namespace
}  // namespace engine::json
