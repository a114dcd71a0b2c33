/*
 * Runs client packets through ApplyPacket on user data held in memory, without a server or a
 * store. The first tests look at changes of counts, comparing the error, the untouched data after
 * a refusal and the ledger rows after an acceptance. The last one looks at how a packet merges
 * into the data and what the answer carries back. Counts in a packet are resulting totals, not
 * differences, so each expected value follows from the data the test starts with.
 */
#include "server/packet.h"

#include <gtest/gtest.h>

#include "server/error_codes.h"
#include "tests/server/demo_tables.h"

namespace backend {
namespace {

using testing::DemoTables;

// Handed to the rules as the current time in milliseconds. The ad cases in the table below send
// the same number as their SHOW_SD_RV_DT.
constexpr std::int64_t kNow = 1'750'000'000'000;

// Holding 10 keys, 2 hearts and 50 clovers, with Myeong-hwi (3) bought.
Json Stored() {
  // The packets below are computed from these counts: a spend of 3 keys must write 10 - 3 = 7, an
  // ad reward of 5 clovers 50 + 5 = 55. Changing a number here means recomputing the cases.
  return Json::parse(R"({"ITEM": {"1000": 10, "1001": 2, "2000": 50}, "IMAGE_SELECT_TUTORIAL": 0,
                         "CHARACTER": {"3": 1}, "ROUND": {"MAIN_INDEX": 2}, "NICK": "Ann",
                         "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0}})");
}

economy::RuleContext Rules() { return {&DemoTables(), kNow, nullptr, false}; }

struct Case {
  const char* what;
  const char* packet;
  int error;  // 0: accepted
};

// Most refused packets are an accepted one with a single thing altered. The side story at 3 keys
// passes with 7 keys left, while the same story with 8 left and an entry of -2 agrees with itself
// but not with the table.
TEST(PacketChecks, CountChangesMustBeWhatTheTablesAndTheLogSay) {
  // Prices of the demo: side story 1043 costs 3 keys, choice 101 ten clovers, the heart 10 clovers,
  // the rewarded ad gives 5 clovers, a bad ending costs 1 heart.
  const Case cases[] = {
      {"a spend at its table's price",
       R"({"SIDE_STORY":{"1043":5},"ITEM":{"1000":7},"CONSUME_ITEM":{"1000":3},
           "LOG":{"TAG":"BuySideStory","KEY":1000,"VALUE":-3}})",
       0},
      {"a reward at its table's amount",
       R"({"SHOW_SD_RV_DT":"1750000000000","ITEM":{"2000":55},"LOG":{"TAG":"SDRewardedAd","KEY":2000,"VALUE":5}})",
       0},
      {"hearts spent on a bad ending, written as a positive amount",
       R"({"ROUND":{"COMPLETE_STORY":{"1061":5}},"COMPLETE_BAD_ENDING_COUNT":1,"ITEM":{"1001":1},
           "CONSUME_ITEM":{"1001":1},"LOG":{"TAG":"SpendHeart","KEY":1001,"VALUE":1}})",
       0},
      {"an exchange of clovers for a heart",
       R"({"ITEM":{"2000":40,"1001":3},"CONSUME_ITEM":{"2000":10},"LOG":{"TAG":"ExchangeItem","KEY":null,
           "VALUE":null,"REWARD":[{"INDEX":2000,"QTY":-10},{"INDEX":1001,"QTY":1}]}})",
       0},
      {"a bought choice recorded as an owned item",
       R"({"ITEM":{"101":1,"2000":40},"CONSUME_ITEM":{"2000":10},"LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-10}})",
       0},
      {"the image-choice tutorial reward", R"({"IMAGE_SELECT_TUTORIAL":1,"ITEM":{"2000":70}})", 0},
      {"an unchanged count needs no entry", R"({"ITEM":{"1000":10}})", 0},
      {"a count below 0",
       R"({"SIDE_STORY":{"1041":5},"ITEM":{"1000":-1},"LOG":{"TAG":"BuySideStory","KEY":1000,"VALUE":-11}})",
       kErrorNegativeCount},
      {"a change without an entry", R"({"ITEM":{"2000":99}})", kErrorUnaccounted},
      {"a reward above its table's",
       R"({"SHOW_SD_RV_DT":"1750000000000","ITEM":{"2000":60},"LOG":{"TAG":"SDRewardedAd","KEY":2000,"VALUE":10}})",
       kErrorPriceMismatch},
      {"a price below its table's",
       R"({"SIDE_STORY":{"1043":5},"ITEM":{"1000":8},"CONSUME_ITEM":{"1000":2},
           "LOG":{"TAG":"BuySideStory","KEY":1000,"VALUE":-2}})",
       kErrorPriceMismatch},
      {"an item the entry does not name",
       R"({"SHOW_SD_RV_DT":"1750000000000","ITEM":{"1000":20,"2000":55},
           "LOG":{"TAG":"SDRewardedAd","KEY":2000,"VALUE":5}})",
       kErrorPriceMismatch},
      {"a spend that raises a count",
       R"({"SIDE_STORY":{"1043":5},"ITEM":{"1000":13},"LOG":{"TAG":"BuySideStory","KEY":1000,"VALUE":3}})",
       kErrorPriceMismatch},
      {"a bought choice may not mint currency",
       R"({"ITEM":{"101":1,"1000":11,"2000":40},"CONSUME_ITEM":{"2000":10},
           "LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-10}})",
       kErrorPriceMismatch},
      {"spent clovers not counted as spent",
       R"({"ITEM":{"101":1,"2000":40},"LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-10}})", kErrorNotAllowed},
      {"an unknown tag", R"({"ITEM":{"2000":60},"LOG":{"TAG":"Gift","KEY":2000,"VALUE":10}})",
       kErrorMalformedPacket},
      {"a count that is not a whole number", R"({"ITEM":{"2000":"lots"}})", kErrorUnknownKey},
      {"a fractional count", R"({"ITEM":{"2000":1.5}})", kErrorUnknownKey},
      {"intimacy below 0", R"({"INTIMACY":{"12":-4,"DT":"5"}})", kErrorNegativeCount},
      {"the session stamp", R"({"DT":1})", kErrorProtectedKey},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, because an accepted packet changes the data and the next case
    // counts from the original holdings.
    Json data = Stored();
    const Json before = data;
    const auto result = ApplyPacket(data, Json::parse(c.packet), Rules());
    EXPECT_EQ(result.error, c.error) << c.what << ": " << result.detail;
    // A refusal must be complete: no part of the packet may stay in the data, and no row may be
    // left for a caller to store.
    if (c.error != 0) {
      EXPECT_EQ(data, before) << c.what << " changed the data";
      EXPECT_TRUE(result.ledger.empty()) << c.what;
    }
  }
}

TEST(PacketChecks, EveryAcceptedChangeOfACountIsOneLedgerRow) {
  Json data = Stored();
  // One purchase touches three counts: the choice goes from 0 to 1, the clovers from 50 to 40, and
  // the running total of spent clovers from 0 to 10.
  const auto result = ApplyPacket(data, Json::parse(R"({"ITEM":{"101":1,"2000":40},"CONSUME_ITEM":{"2000":10},
      "LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-10}})"),
                                  Rules());
  ASSERT_EQ(result.error, 0) << result.detail;
  ASSERT_EQ(result.ledger.size(), 3u);
  EXPECT_EQ(result.ledger_tag, "BuySelect");
  std::map<std::string, long long> rows;
  // Packs change and balance into one number so a single map comparison covers both. The clover
  // row gives -10 * 1000 + 40 = -9960. This stays readable only while balances are below 1000.
  for (const auto& r : result.ledger)
    rows[r.key + "." + std::to_string(r.item)] = r.change * 1000 + r.balance;
  EXPECT_EQ(rows, (std::map<std::string, long long>{
                      {"CONSUME_ITEM.2000", 10'010}, {"ITEM.101", 1'001}, {"ITEM.2000", -10'000 + 40}}));
}

// The null first member of the context means no tables. A packet that moves a count is then
// refused with its own error, while one that touches no count still passes, so missing tables do
// not block ordinary progress.
TEST(PacketChecks, WithoutTablesNothingThatMovesACountPasses) {
  Json data = Stored();
  const economy::RuleContext none{nullptr, kNow, nullptr, false};
  EXPECT_EQ(ApplyPacket(data, Json::parse(R"({"ITEM":{"2000":55},"SHOW_SD_RV_DT":"1",
      "LOG":{"TAG":"SDRewardedAd","KEY":2000,"VALUE":5}})"),
                        none)
                .error,
            kErrorNoTables);
  EXPECT_EQ(ApplyPacket(data, Json::parse(R"({"Review":1,"FOLLOWING":{"SCRIPT_INDEX":4}})"), none).error, 0);
}

TEST(PacketPatch, NullDeletesObjectsMergeOtherValuesAreSet) {
  Json data = Json::parse(R"({"ROUND":{"MAIN_INDEX":3,"SELECT":{"1":5}},"NICK":"a",
                              "MAIL":{"1":{"MAIL_ID":1}},"HEART":{"AD_QTY":0}})");
  // Each key shows one merge rule. In ROUND, SELECT goes, CUT_SCENE is added and the unmentioned
  // MAIN_INDEX stays. Removing the only mail leaves MAIL as an empty object, and deleting
  // FOLLOWING, which the data never had, is no error.
  const auto result = ApplyPacket(data, Json::parse(R"({
    "ROUND": {"SELECT": null, "CUT_SCENE": {"9": 1}}, "NICK": "a", "Review": 1, "MAIL": {"1": null},
    "FOLLOWING": null, "HEART": {"AD_QTY": 1, "AD_DT": "1750000000000"}})"),
                                  Rules());
  ASSERT_EQ(result.error, 0) << result.detail;
  EXPECT_EQ(data, Json::parse(R"({"ROUND":{"MAIN_INDEX":3,"CUT_SCENE":{"9":1}},"NICK":"a","MAIL":{},
                                  "HEART":{"AD_QTY":1,"AD_DT":"1750000000000"},"Review":1})"));
  // The deletion is reported as null, and ROUND comes back whole as merged, with the MAIN_INDEX
  // the packet did not send.
  EXPECT_EQ(result.answer["FOLLOWING"], nullptr);
  EXPECT_EQ(result.answer["ROUND"], data["ROUND"]);
}

}  // namespace
}  // namespace backend
