/*
 * Checks the comparison of the records the game holds with those the backend stores. The plain
 * comparison is tried on hand-made data first: it gives an empty string when both sides agree, or
 * else the first path that differs. The rest signs in to a test backend and lets the check fetch
 * fresh records itself, with the answer arriving through a callback some frames later.
 */
#include "client/net/records_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/client/net/net_fixture.h"

namespace Vantor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(RecordsDifference, NamesTheFirstPathThatDiffers) {
  USER_DATA held;
  held.DT = 100;
  held.NICK = "Noa";
  held.ITEM = {{1001, 3}, {1002, 5}};
  held.EPISODE = {2, 1};

  USER_DATA fresh = held;
  fresh.DT = 200;  // a get-all renews the session stamp
  // Both lists hold the same entries in another order, which must not count as a difference.
  fresh.ITEM = {{1002, 5}, {1001, 3}};
  fresh.EPISODE = {1, 2};
  EXPECT_EQ(RecordsDifference(held, fresh), "");

  struct Case {
    const char* name;
    void (*change)(USER_DATA&);
    const char* expected;
  };
  // Each change is applied to a fresh copy, so one case cannot affect the next. The second entry
  // of ITEM is {1002, 5}, so setting its amount to 6 is reported at index 1 as 5 against 6.
  const Case cases[] = {
      {"a value", [](USER_DATA& u) { u.NICK = "Iri"; }, R"(/NICK: the game holds "Noa", the backend "Iri")"},
      {"an amount in a list", [](USER_DATA& u) { u.ITEM[1].QTY = 6; },
       "/ITEM/1/QTY: the game holds 5, the backend 6"},
      {"an entry the game lacks", [](USER_DATA& u) { u.EPISODE.push_back(3); },
       "/EPISODE: the game lacks 3, the backend holds it"},
      {"an entry the backend lacks", [](USER_DATA& u) { u.EPISODE = {1}; },
       "/EPISODE: the game holds 2, the backend lacks it"},
  };
  for (const Case& c : cases) {
    USER_DATA changed = held;
    c.change(changed);
    EXPECT_EQ(RecordsDifference(held, changed), c.expected) << c.name;
  }
  USER_DATA two = held;
  two.NICK = "Iri";
  two.LAST_ENDING_TYPE = 1;
  // Two fields differ; one is named with its values and the other is just counted.
  EXPECT_EQ(RecordsDifference(held, two), "/LAST_ENDING_TYPE: the game holds 0, the backend 1 (and 1 more)");
}

class RecordsCheckTest : public NetTest {
 protected:
  // Runs the check while frames pass; the answer, or "no answer".
  std::string Check() {
    std::optional<std::string> difference;
    CompareWithFreshGetAll([&](std::string d) { difference = std::move(d); });
    EXPECT_TRUE(FramesUntil([&] { return difference.has_value(); }));
    return difference.value_or("no answer");
  }
};

TEST_F(RecordsCheckTest, PassesInStepAndNamesWhatDiffersWithoutTouchingTheRecords) {
  StartBackend();
  SignInGuest();
  ASSERT_TRUE(Update({{"NICK", "Detective Noa"}}));
  EXPECT_EQ(Check(), "");
  ASSERT_TRUE(Settle());

  // A merge gone wrong: the game holds a name the backend never stored.
  dm().UserData().NICK = "Detective Iri";
  // This snapshot already includes the wrong name, so equality afterwards shows that the check did
  // not repair or merge anything.
  const nlohmann::json before = Records();
  EXPECT_EQ(Check(), R"(/NICK: the game holds "Detective Iri", the backend "Detective Noa")");
  EXPECT_EQ(Records(), before);
  EXPECT_FALSE(PopupShown());
  // The check's get-all renewed the session; the game's next update is still its own.
  EXPECT_TRUE(Update({{"Review", 1}}));
  EXPECT_FALSE(PopupShown());
}

TEST_F(RecordsCheckTest, SaysWhyWhenThereIsNothingToCompare) {
  // No backend has been started and no one has signed in, and the check still answers instead of
  // leaving the caller waiting.
  EXPECT_EQ(Check(), "no one is signed in");
  StartBackend();
  SignInGuest();
  // The service goes away after the sign-in, so the session exists but the request cannot succeed.
  service_.reset();
  EXPECT_THAT(Check(), StartsWith("the get-all failed"));
}

}  // namespace
}  // namespace Vantor::testing
