// A damaged database is refused, named, and never started empty over; its last good copy brings
// the data back.

#include "server/sqlite_health.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "server/embedded.h"
#include "server/sqlite_backup.h"
#include "server/sqlite_store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

namespace fs = std::filesystem;
// SetUp saves this many accounts and Accounts looks for the same ids, so both must share the
// number. At 900 characters of NICK each they come to 270,000 bytes, above the 50 pages of 4096
// bytes (204,800) that the first case demands.
constexpr int kAccounts = 300;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Changes the file through a plain connection, past the store and its checks. A failed ASSERT
// returns from this helper only; the calling case goes on.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Looks up u0 to u299 one by one and counts those found. The work returns false because it only
// reads, so nothing is committed.
int Accounts(SqliteStore& store) {
  int found = 0;
  store.Transact([&](Transaction& t) {
    for (int i = 0; i < kAccounts; ++i) found += t.LoadAccount("u" + std::to_string(i)) ? 1 : 0;
    return false;
  });
  return found;
}

class SqliteHealthTest : public ServerTest {
 protected:
  // The service is stopped first so that the cases work on a file nobody else is writing. The
  // store here closes when SetUp returns, and the first case relies on the good copy made at that
  // close.
  void SetUp() override {
    ServerTest::SetUp();
    StopService();
    file_ = dir() / "data.db";
    // Enough accounts that the file has pages well past its schema.
    SqliteStore store(file_);
    store.Transact([](Transaction& t) {
      for (int i = 0; i < kAccounts; ++i)
        t.SaveAccount({"u" + std::to_string(i), i, false, Json{{"NICK", std::string(900, 'a' + i % 26)}}});
      t.PutSetting("signing_key", "k");
      return true;
    });
  }
  fs::path file_;
};

// Each round damages the file, expects the refusal, then restores, so the SQL cases always start
// from a whole database. The cases that write bytes build them from `good` and do not depend on
// the round before.
TEST_F(SqliteHealthTest, EachKindOfDamageIsRefusedNamedAndLeftAsItIsAndTheLastGoodCopyBringsTheDataBack) {
  const std::string good = Bytes(file_);
  ASSERT_GT(good.size(), 50U * 4096U);
  const std::size_t pages = good.size() / 4096;
  ASSERT_TRUE(LastGoodTime(file_).has_value()) << "the store kept a copy as it closed";
  // Takes the bytes by value, so `good` itself stays whole for later rounds. The overwritten
  // stretch stops at the end of the file and its length never changes, which keeps these cases
  // apart from the truncated ones.
  const auto garbage = [](std::string bytes, std::size_t at, std::size_t n) {
    for (std::size_t i = 0; i < n && at + i < bytes.size(); ++i)
      bytes[at + i] = static_cast<char>(0xA5 ^ (i * 7));
    return bytes;
  };
  // The offsets follow SQLite's layout: the header is the first 100 bytes, and 100 + 3996 = 4096
  // ends the first page, where the schema begins. The other two start on a page boundary and cover
  // one whole page.
  const struct {
    const char* name;
    std::function<void()> damage;
    const char* says;
  } cases[] = {
      {"truncated to nothing", [&] { WriteBytes(file_, ""); }, "0 bytes"},
      {"cut in half", [&] { WriteBytes(file_, good.substr(0, good.size() / 2)); }, "malformed"},
      {"its header overwritten", [&] { WriteBytes(file_, garbage(good, 0, 100)); }, "not a database"},
      {"its schema page overwritten", [&] { WriteBytes(file_, garbage(good, 100, 3996)); }, "malformed"},
      {"a middle page overwritten", [&] { WriteBytes(file_, garbage(good, pages / 2 * 4096, 4096)); },
       "malformed"},
      {"its last page overwritten", [&] { WriteBytes(file_, garbage(good, (pages - 1) * 4096, 4096)); },
       "malformed"},
      {"a table dropped", [&] { Sql(file_, "DROP TABLE request_answers"); },
       "table request_answers is missing"},
      {"a table made anew otherwise",
       [&] { Sql(file_, "DROP TABLE settings; CREATE TABLE settings (name TEXT)"); },
       "table settings is not as schema"},
      {"an index dropped", [&] { Sql(file_, "DROP INDEX account_log_uid"); },
       "index account_log_uid is missing"},
      {"its schema version lost", [&] { Sql(file_, "PRAGMA user_version = 0"); }, "schema version is gone"},
      {"not a database at all", [&] { WriteBytes(file_, "players.csv\nann,4\n"); }, "not a database"},
      {"a folder in its place",
       [&] {
         // A folder cannot be created where a regular file stands, so the file goes first. The
         // inner folder is a marker: finding it later under DamagedPath shows that this very
         // folder was moved there.
         fs::remove(file_);
         fs::create_directories(file_ / "inside");
       },
       "not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    const bool folder = fs::is_directory(file_);
    // Taken before the store is tried, so that any write made during the refused opening shows up
    // as a difference.
    const std::string damaged = folder ? "" : Bytes(file_);
    try {
      // The constructor itself must throw; a store that opens records a failure, and the round
      // still goes on to the restore.
      SqliteStore store(file_);
      ADD_FAILURE() << "a damaged file was opened";
    } catch (const DatabaseRefused& e) {
      EXPECT_EQ(e.kind(), DatabaseRefused::Kind::kDamaged);
      EXPECT_EQ(e.file(), file_);
      EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    if (folder) {
      EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    } else {
      EXPECT_EQ(Bytes(file_), damaged) << "nothing is written over it";
    }

    // Runs with no store open on the file. Each round's damaged file has to take the place of the
    // last one under DamagedPath, since the check below compares it with this round's bytes.
    RestoreLastGood(file_);
    SqliteStore store(file_);
    EXPECT_EQ(Accounts(store), kAccounts);
    if (folder) {
      EXPECT_TRUE(fs::is_directory(DamagedPath(file_) / "inside"));
    } else {
      EXPECT_EQ(Bytes(DamagedPath(file_)), damaged) << "the damaged file is kept beside";
    }
  }
}

TEST_F(SqliteHealthTest, AFileThatCannotBeReadIsRefusedAsUnreadableAndNotSetAside) {
  fs::remove(file_);
  // Opening such a link fails for every user, whereas removed read permissions would not stop
  // root.
  fs::create_symlink(file_, file_);  // a link that leads back to itself
  try {
    SqliteStore store(file_);
    ADD_FAILURE() << "an unreadable file was opened";
  } catch (const DatabaseRefused& e) {
    EXPECT_EQ(e.kind(), DatabaseRefused::Kind::kUnreadable);
  }
  EXPECT_TRUE(fs::is_symlink(file_));
  // symlink_status looks at the link itself. Following it would hide a link that had been moved
  // here, because its target would then no longer exist.
  EXPECT_FALSE(fs::exists(fs::symlink_status(DamagedPath(file_))));
}

TEST_F(SqliteHealthTest, TheCopyIsRenewedOnItsTimerWhileTheStoreRuns) {
  // The store stays open until the case ends, so a copy holding "late" can only come from the
  // one-second timer, not from the copy made at closing. The copy left by SetUp has no such
  // account.
  SqliteStore store(file_, SqliteStore::Sync::kNormal, std::chrono::seconds(1));
  store.Transact([](Transaction& t) {
    t.SaveAccount({"late", 1, false, Json::object()});
    return true;
  });
  // Opens the copy afresh at each call, so a renewed file is noticed. A copy that is absent or
  // cannot be read yet counts as not having the account, and the caller tries again.
  const auto has_late = [&] {
    if (!fs::exists(LastGoodPath(file_))) return false;
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(LastGoodPath(file_).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT 1 FROM accounts WHERE uid = 'late'", -1, &s, nullptr) == SQLITE_OK)
        found = sqlite3_step(s) == SQLITE_ROW;
      sqlite3_finalize(s);
    }
    // SQLite hands out a connection even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return found;
  };
  // Polls every 50 ms for up to 20 seconds, far longer than the timer needs, so a slow machine
  // does not fail the case.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!has_late() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(has_late());
}

TEST_F(SqliteHealthTest, TheEmbeddedDefaultSaysWhyAndRestoresOrStartsOverWhenAsked) {
  const fs::path data = dir() / "embedded";
  fs::create_directories(data);
  const fs::path db = data / "backend.db";
  {
    // A first start and stop creates the database and its good copy; the scope ends this backend
    // before the file is damaged.
    engine::EmbeddedStartError error;
    auto embedded = MakeEmbeddedBackend();
    ASSERT_TRUE(embedded->Start({data, {}}, error)) << error.message;
    embedded->Stop();
  }
  ASSERT_TRUE(LastGoodTime(db).has_value());
  WriteBytes(db, "");

  auto embedded = MakeEmbeddedBackend();
  engine::EmbeddedStartError error;
  // With no recovery chosen, Start fails and only reports: the kind, the file and the time of the
  // good copy, from which a caller can offer the choices tried below.
  EXPECT_FALSE(embedded->Start({data, {}}, error));
  EXPECT_EQ(error.kind, engine::EmbeddedStartError::Kind::kDamaged);
  EXPECT_EQ(error.file, db);
  EXPECT_TRUE(error.last_good_ms.has_value());
  EXPECT_EQ(fs::file_size(db), 0U) << "never started empty over it";

  ASSERT_TRUE(embedded->Start({data, {}, engine::EmbeddedRecovery::kRestoreLastGood}, error))
      << error.message;
  embedded->Stop();
  // Opens its own store on the file, so it is called only after the embedded backend has stopped.
  const auto signing_key = [&] {
    SqliteStore store(db);
    std::optional<std::string> key;
    store.Transact([&](Transaction& t) {
      key = t.GetSetting("signing_key");
      return false;
    });
    return key;
  };
  const auto restored_key = signing_key();
  EXPECT_TRUE(restored_key.has_value()) << "the keys came back with the copy";

  // Damages the file again, this time to start over although a good copy exists. The key read
  // before is what tells a new database from a restored one.
  WriteBytes(db, "garbage");
  EXPECT_FALSE(embedded->Start({data, {}}, error));
  ASSERT_TRUE(embedded->Start({data, {}, engine::EmbeddedRecovery::kStartOver}, error)) << error.message;
  embedded->Stop();
  EXPECT_EQ(Bytes(DamagedPath(db)), "garbage");
  EXPECT_NE(signing_key(), restored_key) << "a new start has keys of its own";
}

}  // namespace
}  // namespace backend::testing
