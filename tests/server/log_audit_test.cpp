/*
 * Writes a few log entries for two accounts into a store file of its own, then runs the repeat
 * search over that path and checks that it returns just the one entry an account holds twice.
 */
#include "server/log_audit.h"

#include "server/sqlite_store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using LogAuditTest = ServerTest;

TEST_F(LogAuditTest, AnEntryStoredTwiceForOneAccountIsReportedAndTheSameEntryOfAnotherIsNot) {
  StopService();
  const auto file = dir() / "audit.db";
  {
    SqliteStore store(file);
    store.Transact([](Transaction& t) {
      const Json spend = {{"TAG", "SelectChoice"}, {"DT", 1000}, {"KEY", 2000}, {"VALUE", -3}};
      const Json later = {{"TAG", "SelectChoice"}, {"DT", 1001}, {"KEY", 2000}, {"VALUE", -3}};
      t.AppendLog("ann", 1000, "SelectChoice", spend);
      t.AppendLog("ann", 1001, "SelectChoice", later);
      t.AppendLog("bob", 1000, "SelectChoice", spend);
      return true;
    });
    // Ann's two entries differ in DT alone, and Bob's equals Ann's first, so a repeat needs both
    // the same account and the same content.
    EXPECT_TRUE(FindRepeatedLogEntries(file).empty());
    store.Transact([](Transaction& t) {
      t.AppendLog("ann", 1000, "SelectChoice",
                  {{"TAG", "SelectChoice"}, {"DT", 1000}, {"KEY", 2000}, {"VALUE", -3}});
      return true;
    });
  }
  const auto repeated = FindRepeatedLogEntries(file);
  ASSERT_EQ(repeated.size(), 1U);
  EXPECT_EQ(repeated[0].uid, "ann");
  EXPECT_EQ(repeated[0].times, 2);
  EXPECT_NE(repeated[0].entry.find("1000"), std::string::npos);
  // A missing file throws, since an empty result would read as a log without repeats.
  EXPECT_THROW(FindRepeatedLogEntries(dir() / "missing.db"), std::runtime_error);
}

}  // namespace
}  // namespace backend::testing
