#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "server/sqlite_store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using StoreTest = ServerTest;

// What only the SQLite store does; what every store does is in store_contract_test.cpp.
TEST_F(StoreTest, SchemaIsMigratedOnceTheFileIsTheOwnersAndInWalMode) {
  StopService();
  {
    SqliteStore store(dir() / "data.db");
    EXPECT_EQ(store.schemaVersion(), SqliteStore::LatestSchemaVersion());
  }
  SqliteStore store(dir() / "data.db");
  EXPECT_EQ(store.schemaVersion(), SqliteStore::LatestSchemaVersion());
  // Only its owner may read the file that holds the keys.
  EXPECT_EQ(std::filesystem::status(dir() / "data.db").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir() / "data.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST_F(StoreTest, ADatabaseFromANewerServerIsNotOpened) {
  StopService();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir() / "newer.db").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_THROW(SqliteStore(dir() / "newer.db"), std::runtime_error);
}

// A file whose answers are rows of the table before the ring (schema 6): the latest window of
// each account comes over, and the next answer takes the place of the oldest.
TEST_F(StoreTest, AnOlderFilesKeptAnswersComeOverIntoTheRing) {
  StopService();
  const auto file = dir() / "older.db";
  { SqliteStore store(file, SqliteStore::Sync::kNormal, std::chrono::seconds(0)); }
  // As schema 3 made it, to the character.
  std::string sql =
      "DROP TABLE request_answers;"
      R"(CREATE TABLE request_answers (uid TEXT NOT NULL, request_id TEXT NOT NULL, seq INTEGER NOT NULL,
           answer TEXT NOT NULL, PRIMARY KEY (uid, request_id));
         CREATE INDEX request_answers_seq ON request_answers (uid, seq);)"
      "INSERT INTO request_answers VALUES ('b', 'only', 1, 'b1');";
  for (int n = 1; n <= 45; ++n)
    sql += "INSERT INTO request_answers VALUES ('a', 'r" + std::to_string(n) + "', " + std::to_string(n) +
           ", 'a" + std::to_string(n) + "');";
  sql += "PRAGMA user_version = " + std::to_string(SqliteStore::LatestSchemaVersion() - 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  SqliteStore store(file, SqliteStore::Sync::kNormal, std::chrono::seconds(0));
  const auto kept = [&](const std::string& uid, const std::string& id) {
    std::optional<std::string> answer;
    store.Transact([&](Transaction& t) {
      answer = t.FindAnswer(uid, id);
      return false;
    });
    return answer;
  };
  EXPECT_FALSE(kept("a", "r13"));
  for (const int n : {14, 30, 45}) EXPECT_EQ(kept("a", "r" + std::to_string(n)), "a" + std::to_string(n));
  EXPECT_EQ(kept("b", "only"), "b1");
  store.Transact([&](Transaction& t) {
    t.KeepAnswer("a", "r46", "a46", 32);
    return true;
  });
  EXPECT_EQ(kept("a", "r46"), "a46");
  EXPECT_FALSE(kept("a", "r14")) << "the oldest made way";
  EXPECT_EQ(kept("a", "r15"), "a15");
}

// An update of one account with a log entry, as onUpdateUserData stores it.
void UpdateWithLog(Store& store, const std::string& uid, int n) {
  store.Transact([&](Transaction& t) {
    auto a = t.LoadAccount(uid).value_or(Account{uid, 0, false, Json{{"N", 0}}});
    a.data["N"] = n;
    t.AppendLog(uid, n, "Promotion", Json{{"TAG", "Promotion"}, {"DT", n}});
    t.SaveAccount(a);
    return true;
  });
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

// What another connection's checkpoint can copy into the file: every frame, unless a read of the
// store's is still open on an old snapshot.
std::pair<int, int> OutsideCheckpoint(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int frames = -1;
  int copied = -1;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    // A first read finds the file in WAL mode.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // Busy while the store's own checkpointer runs.
    for (int i = 0; i < 100; ++i) {
      if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_BUSY)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  sqlite3_close(db);
  return {frames, copied};
}

TEST_F(StoreTest, NoReadIsLeftOpenAfterItsRowsWereRead) {
  StopService();
  SqliteStore store(dir() / "data.db");
  for (int n = 0; n < 20; ++n) UpdateWithLog(store, "u" + std::to_string(n % 3), n);
  // Every kind of read, each returning a row.
  store.Transact([&](Transaction& t) {
    EXPECT_TRUE(t.LoadAccount("u1"));
    EXPECT_FALSE(t.ReadLog("u1").empty());
    t.PutSetting("k", "v");
    return true;
  });
  store.Transact([&](Transaction& t) {
    EXPECT_EQ(t.GetSetting("k"), "v");
    EXPECT_TRUE(t.LoadAccount("u2"));
    return false;
  });
  EXPECT_GE(store.schemaVersion(), 1);
  const auto [frames, copied] = OutsideCheckpoint(dir() / "data.db");
  EXPECT_GT(frames, 0);
  EXPECT_EQ(copied, frames);
}

TEST_F(StoreTest, TheLogStaysSmallUnderSustainedUpdates) {
  StopService();
  const auto file = dir() / "data.db";
  const auto wal = dir() / "data.db-wal";
  SqliteStore store(file);
  constexpr int kThreads = 8;
  constexpr int kUpdates = 10'000;
  std::atomic<int> next{0};
  std::atomic<std::uintmax_t> largest{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (int n = next++; n < kUpdates; n = next++) {
        UpdateWithLog(store, "player" + std::to_string(n % 64), n);
        if (i == 0) largest = std::max(largest.load(), SizeOf(wal));
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_LT(largest.load(), 8U << 20) << "the write-ahead log grew to " << largest.load() << " bytes";
  // Nothing was lost on the way.
  store.Transact([&](Transaction& t) {
    std::size_t logged = 0;
    for (int p = 0; p < 64; ++p) logged += t.ReadLog("player" + std::to_string(p)).size();
    EXPECT_EQ(logged, static_cast<std::size_t>(kUpdates));
    return false;
  });
}

// What a killed process leaves: the file and its log as they are now, opened afresh by a
// connection that must rebuild everything from the log's own frames.
std::optional<std::string> DataAfterAKill(const std::filesystem::path& file, const std::string& uid) {
  const auto copy = file.parent_path() / "killed";
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy);
  std::filesystem::copy_file(file, copy / "data.db");
  std::filesystem::copy_file(file.string() + "-wal", copy / "data.db-wal");
  sqlite3* db = nullptr;
  std::optional<std::string> data;
  if (sqlite3_open((copy / "data.db").c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM accounts WHERE uid = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) data = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return data;
}

TEST_F(StoreTest, EveryCommitIsInTheLogWhenItIsReported) {
  StopService();
  const auto file = dir() / "data.db";
  SqliteStore store(file, SqliteStore::Sync::kNormal, std::chrono::seconds(0));
  // One page, a few, and an account larger than the page cache and than what is gathered for one
  // write, saved twice in one commit: its pages go to the log before the commit, and again.
  for (const std::size_t bytes : {10UL, 3000UL, 20'000UL, 6UL << 20, 10UL}) {
    SCOPED_TRACE(bytes);
    store.Transact([&](Transaction& t) {
      t.SaveAccount(Account{"u", 1, false, Json{{"F", std::string(bytes, 'y')}}});
      t.SaveAccount(Account{"u", 1, false, Json{{"F", std::string(bytes, 'x')}}});
      t.PutSetting("last", std::to_string(bytes));
      return true;
    });
    const auto data = DataAfterAKill(file, "u");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(Json::parse(*data)["F"], std::string(bytes, 'x'));
  }
}

}  // namespace
}  // namespace backend::testing
