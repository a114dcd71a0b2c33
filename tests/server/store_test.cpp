#include <sqlite3.h>

#include "server/sqlite_store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using StoreTest = ServerTest;

TEST_F(StoreTest, SchemaIsMigratedOnceAndDataSurvivesReopening) {
  StopService();
  {
    SqliteStore store(dir() / "data.db");
    EXPECT_EQ(store.schemaVersion(), SqliteStore::LatestSchemaVersion());
    store.Transact([](Transaction& t) {
      t.SaveAccount({"u1", 42, false, Json{{"NICK", "Ann"}}});
      return true;
    });
    // A rolled-back transaction leaves nothing.
    store.Transact([](Transaction& t) {
      t.SaveAccount({"u2", 1, false, Json::object()});
      return false;
    });
    EXPECT_THROW(store.Transact([](Transaction& t) -> bool {
      t.SaveAccount({"u3", 1, false, Json::object()});
      throw std::runtime_error("boom");
    }),
                 std::runtime_error);
  }
  SqliteStore store(dir() / "data.db");
  store.Transact([](Transaction& t) {
    const auto a = t.LoadAccount("u1");
    EXPECT_TRUE(a && a->session_dt == 42 && a->data["NICK"] == "Ann");
    EXPECT_FALSE(t.LoadAccount("u2"));
    EXPECT_FALSE(t.LoadAccount("u3"));
    return false;
  });
  // Only its owner may read the file that holds the keys.
  EXPECT_EQ(std::filesystem::status(dir() / "data.db").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // WAL mode is on for the file.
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

TEST_F(StoreTest, TextIsBoundNeverSpliced) {
  StopService();
  SqliteStore store(dir() / "data.db");
  const std::string uid = "x'); DROP TABLE accounts; --";
  store.Transact([&](Transaction& t) {
    t.SaveAccount({uid, 1, false, Json::object()});
    return true;
  });
  store.Transact([&](Transaction& t) {
    EXPECT_TRUE(t.LoadAccount(uid));
    return false;
  });
}

}  // namespace
}  // namespace backend::testing
