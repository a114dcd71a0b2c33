// The choice report over stored progress and the ledger: per direction who reached, finished and
// stands in it, the share of each choice at its choice point, and the paid choices' sales.

#include "server/economy/choice_report.h"

#include <cstdio>

#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

// Sets up three accounts at different stages: a buyer inside direction 1002, a finisher who has
// completed it, and a newcomer who has not begun. The expected counts in both tests are derived
// from these three, so another account or a changed stage alters the totals, shares and printed
// lines together.
class ChoiceReportTest : public ServerTest {
 protected:
  // The demo: choice point 1 (102, 103) is the prologue's (direction 1000), point 3 (107, and 101
  // for ten clovers) direction 1002's, scene 2.
  void SetUp() override {
    ServerTest::SetUp();
    Session buyer = SignUp();
    GetAll(buyer);
    // The holding is read from the server, because the update must state the count left after
    // paying 10. The purchase goes through a real request so that the ledger gets its BuySelect
    // row; Store below writes progress only.
    const long long clovers = GetAll(buyer)["ITEM"]["2000"].get<long long>();
    const auto bought =
        Update(buyer, Json::parse(R"({"ITEM": {"101": 1, "2000": )" + std::to_string(clovers - 10) +
                                  R"(}, "CONSUME_ITEM": {"2000": 10}, "ROUND": {"CONSUME_CLOVER": 10},
        "LOG": {"TAG": "BuySelect", "KEY": 2000, "VALUE": -10, "DT": 1700000000000, "REWARD": null}})"))
            .answer();
    ASSERT_FALSE(bought.contains("ERROR")) << bought.dump();
    Session finisher = SignUp();
    GetAll(finisher);
    Session newcomer = SignUp();
    GetAll(newcomer);
    // Progress as the story requests leave it.
    Store(buyer.uid, R"({"ROUND": {"MAIN_INDEX": 2, "SELECT": {"102": 1}},
        "SYNTHESIS": {"COMPLETE_STORY": {"1000": 1, "1001": 1}, "SELECT": {"102": 1}},
        "FOLLOWING": {"INDEX": 1002, "SCRIPT_INDEX": 13, "SELECT": {"101": 1}}})");
    Store(finisher.uid, R"({"ROUND": {"MAIN_INDEX": 3},
        "SYNTHESIS": {"COMPLETE_STORY": {"1000": 1, "1001": 1, "1002": 1}, "SELECT": {"103": 1, "107": 1}}})");
    Store(newcomer.uid, R"({"ROUND": {"MAIN_INDEX": 0}})");
  }
  // Replaces whole top-level sections of the account: a given ROUND takes the place of the old
  // one, while sections not named, such as ITEM, stay. The account must already exist, as the
  // loaded value is used unchecked. Returning true keeps the change.
  void Store(const std::string& uid, const char* progress) {
    const Json written = Json::parse(progress);
    service().store().Transact([&](Transaction& t) {
      auto account = *t.LoadAccount(uid);
      for (const auto& [key, value] : written.items()) account.data[key] = value;
      t.SaveAccount(account);
      return true;
    });
  }
  // Builds the report from version 3 of the fixture's content folder. The tables and the owners of
  // the choice points come from the same reader, so both describe one version. The report is
  // copied out of the transaction, which returns false as it stores nothing.
  economy::ChoiceReport Report() {
    std::string error;
    const auto read = economy::ContentTables::VersionReader(dir() / "content" / "AOS" / "3", error);
    EXPECT_TRUE(read) << error;
    const auto tables = economy::ContentTables::FromReader(*read, error);
    EXPECT_TRUE(tables) << error;
    economy::ChoiceReport report;
    service().store().Transact([&](Transaction& t) {
      report = economy::BuildChoiceReport(t, *tables, economy::ChoicePointOwners(*tables, *read));
      return false;
    });
    return report;
  }
  // Throws when the direction is absent, so a test fails with its number instead of reading zeros.
  // The reference points into `r`, which must outlive it.
  static const economy::DirectionTally& Direction(const economy::ChoiceReport& r, int index) {
    for (const auto& d : r.directions) {
      if (d.index == index) return d;
    }
    throw std::runtime_error("no direction " + std::to_string(index));
  }
  // Both the point and the choice must match, so a choice counted under the wrong point is
  // reported as missing.
  static const economy::ChoiceTally& Choice(const economy::DirectionTally& d, int point, int choice) {
    for (const auto& p : d.points) {
      for (const auto& c : p.choices) {
        if (p.code == point && c.choice == choice) return c;
      }
    }
    throw std::runtime_error("no choice " + std::to_string(choice) + " at point " + std::to_string(point));
  }
};

TEST_F(ChoiceReportTest, CountsReachFinishAndStopsPerDirectionAndEachChoiceAtItsPoint) {
  const auto r = Report();
  EXPECT_EQ(r.accounts, 3);
  const auto& prologue = Direction(r, 1000);
  EXPECT_EQ(prologue.kind, economy::DirectionKind::kPrologue);
  // The buyer and the finisher both have 1000 in COMPLETE_STORY; the newcomer does not. The buyer
  // took 102 and the finisher 103, one taker each.
  EXPECT_EQ(prologue.reached, 2);
  EXPECT_EQ(prologue.finished, 2);
  EXPECT_EQ(prologue.playing, 0);
  EXPECT_EQ(Choice(prologue, 1, 102).takers, 1);
  EXPECT_EQ(Choice(prologue, 1, 103).takers, 1);
  // Two accounts completed 1001, but neither has 104 among its choices, so the choice is listed
  // with no takers.
  EXPECT_EQ(Choice(Direction(r, 1001), 2, 104).takers, 0);

  const auto& second = Direction(r, 1002);
  EXPECT_EQ(second.scene, 2);
  EXPECT_EQ(second.reached, 2) << "one finished it, one stands in it";
  EXPECT_EQ(second.finished, 1);
  EXPECT_EQ(second.playing, 1);
  // The buyer's FOLLOWING section stands at SCRIPT_INDEX 13 of direction 1002, which gives one
  // account stopped at row 13.
  EXPECT_EQ(second.stop_rows, (std::map<int, int>{{13, 1}}));
  const auto& paid = Choice(second, 3, 101);
  EXPECT_EQ(paid.price, 10);
  // The taker comes from the buyer's progress and the sale from the ledger: two sources that agree
  // here but are counted apart.
  EXPECT_EQ(paid.takers, 1);
  EXPECT_EQ(paid.sold, 1) << "from the ledger's BuySelect rows";
  EXPECT_EQ(paid.clovers, 10);
  // The finisher took 107, which costs nothing, so it has a taker but no sale.
  EXPECT_EQ(Choice(second, 3, 107).sold, 0);

  EXPECT_EQ(Direction(r, 1003).reached, 0);
  // Outside any direction: the finisher before scene 3, the newcomer before the prologue.
  EXPECT_EQ(r.waiting_at_scene, (std::map<int, int>{{0, 1}, {3, 1}}));
  EXPECT_TRUE(r.unplaced.empty()) << "every demo choice point is offered by a script";
}

// Runs the real program on the same accounts and looks for whole phrases of its output, so a
// change of wording breaks this test even when the numbers are right.
TEST_F(ChoiceReportTest, TheProgramPrintsSharesStopsAndWhatSells) {
  // The service is stopped first, so that the program is the one working on the database file.
  StopService();
  const std::string command = std::string(VT_SERVER_PROGRAM) + " report --db " +
                              (dir() / "data.db").string() + " --content " + (dir() / "content").string();
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buffer[512];
  while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  // pclose waits for the program and returns its exit status; 0 means that it ended normally with
  // success.
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("3 accounts"), std::string::npos) << out;
  // Two of three accounts reached the scene: 67% after rounding.
  EXPECT_NE(out.find("scene 2 (direction 1002): reached 2 (67%), finished 1, stopped inside 1 (row 13: 1)"),
            std::string::npos)
      << out;
  // Shares are of those who chose at this point: one took 107 and one 101, so each has 50%.
  EXPECT_NE(out.find("choice point 3: 107 1 (50%) | 101 [10 clovers] 1 (50%), sold 1 for 10 clovers"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("stopped before a scene: scene 0: 1, scene 3: 1"), std::string::npos) << out;
  // Best sellers first.
  const auto paid = out.find("paid choices:\n  101 [10 clovers]: sold 1 for 10 clovers");
  EXPECT_NE(paid, std::string::npos) << out;

  // Without content to read the tables from, it says so.
  const std::string bare = std::string(VT_SERVER_PROGRAM) + " report --db " + (dir() / "data.db").string() +
                           " --content " + (dir() / "nothing").string() + " 2>&1";
  // This command ends in 2>&1, since popen reads standard output only and the message may go to
  // the error stream.
  p = popen(bare.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // Emptied so that text from the first run cannot satisfy the check below.
  out.clear();
  while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  EXPECT_NE(pclose(p), 0);
  EXPECT_NE(out.find("no content version"), std::string::npos) << out;
}

}  // namespace
}  // namespace backend::testing
