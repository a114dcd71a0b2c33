#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace backend {
namespace {

// Each step brings the schema from version i to i + 1. Steps are never edited once shipped;
// a change is a new step.
const std::vector<const char*>& Migrations() {
  static const std::vector<const char*> steps = {
      R"(CREATE TABLE accounts (uid TEXT PRIMARY KEY, session_dt INTEGER NOT NULL DEFAULT 0,
           flagged INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL);
         CREATE TABLE account_log (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL,
           dt INTEGER NOT NULL, tag TEXT NOT NULL, entry TEXT NOT NULL);
         CREATE INDEX account_log_uid ON account_log (uid, id);
         CREATE TABLE purchases (transaction_id TEXT PRIMARY KEY, uid TEXT NOT NULL, product TEXT NOT NULL,
           purchase_dt INTEGER NOT NULL, payload TEXT NOT NULL);
         CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);)",
      R"(CREATE TABLE users (uid TEXT PRIMARY KEY, created_ms INTEGER NOT NULL, last_login_ms INTEGER NOT NULL);
         CREATE TABLE provider_links (provider TEXT NOT NULL, federated_id TEXT NOT NULL, uid TEXT NOT NULL,
           email TEXT NOT NULL DEFAULT '', display_name TEXT NOT NULL DEFAULT '',
           PRIMARY KEY (provider, federated_id));
         CREATE INDEX provider_links_uid ON provider_links (uid);
         CREATE TABLE refresh_tokens (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, provider TEXT NOT NULL,
           created_ms INTEGER NOT NULL);)",
  };
  return steps;
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no database"));
}

// Binding and reading helpers over a cached statement.
class Row {
 public:
  Row(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
  Row& Text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Row& Int(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  bool Step() {  // true while a row is available
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "query failed");
  }
  // Runs a statement that returns no rows; returns the number of changed rows.
  int Run() {
    Step();
    return sqlite3_changes(db_);
  }
  std::string ColText(int i) {
    const auto* p = sqlite3_column_text(s_, i);
    return p == nullptr ? std::string()
                        : std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(s_, i));
  }
  std::int64_t ColInt(int i) { return sqlite3_column_int64(s_, i); }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_;
};

class SqliteTransaction final : public Transaction {
 public:
  explicit SqliteTransaction(SqliteStore& store) : store_(store) {}

  Row Q(const char* sql) { return Row(store_.db(), store_.Prepare(sql)); }

  std::optional<Account> LoadAccount(const std::string& uid) override {
    auto r = Q("SELECT session_dt, flagged, data FROM accounts WHERE uid = ?1");
    if (!r.Text(1, uid).Step()) return std::nullopt;
    Account a;
    a.uid = uid;
    a.session_dt = r.ColInt(0);
    a.flagged = r.ColInt(1) != 0;
    a.data = Json::parse(r.ColText(2));
    return a;
  }
  void SaveAccount(const Account& a) override {
    Q("INSERT INTO accounts (uid, session_dt, flagged, data) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (uid) DO UPDATE SET session_dt = excluded.session_dt, flagged = excluded.flagged, "
      "data = excluded.data")
        .Text(1, a.uid)
        .Int(2, a.session_dt)
        .Int(3, a.flagged ? 1 : 0)
        .Text(4, a.data.dump())
        .Run();
  }
  void SetFlagged(const std::string& uid, bool flagged) override {
    Q("UPDATE accounts SET flagged = ?2 WHERE uid = ?1").Text(1, uid).Int(2, flagged ? 1 : 0).Run();
  }
  void AppendLog(const std::string& uid, std::int64_t dt, const std::string& tag,
                 const Json& entry) override {
    Q("INSERT INTO account_log (uid, dt, tag, entry) VALUES (?1, ?2, ?3, ?4)")
        .Text(1, uid)
        .Int(2, dt)
        .Text(3, tag)
        .Text(4, entry.dump())
        .Run();
  }
  std::vector<Json> ReadLog(const std::string& uid) override {
    auto r = Q("SELECT entry FROM account_log WHERE uid = ?1 ORDER BY id");
    r.Text(1, uid);
    std::vector<Json> out;
    while (r.Step()) out.push_back(Json::parse(r.ColText(0)));
    return out;
  }
  bool RecordPurchase(const std::string& uid, const std::string& product, const std::string& transaction_id,
                      std::int64_t purchase_dt, const std::string& payload) override {
    return Q("INSERT INTO purchases (transaction_id, uid, product, purchase_dt, payload) VALUES (?1, ?2, ?3, "
             "?4, ?5) "
             "ON CONFLICT (transaction_id) DO NOTHING")
               .Text(1, transaction_id)
               .Text(2, uid)
               .Text(3, product)
               .Int(4, purchase_dt)
               .Text(5, payload)
               .Run() == 1;
  }

  std::optional<IdentityUser> LoadUser(const std::string& uid) override {
    auto r = Q("SELECT created_ms, last_login_ms FROM users WHERE uid = ?1");
    if (!r.Text(1, uid).Step()) return std::nullopt;
    IdentityUser u;
    u.uid = uid;
    u.created_ms = r.ColInt(0);
    u.last_login_ms = r.ColInt(1);
    auto links =
        Q("SELECT provider, federated_id, email, display_name FROM provider_links WHERE uid = ?1 "
          "ORDER BY provider");
    links.Text(1, uid);
    while (links.Step())
      u.links.push_back({links.ColText(0), links.ColText(1), links.ColText(2), links.ColText(3)});
    return u;
  }
  void CreateUser(const std::string& uid, std::int64_t now_ms) override {
    Q("INSERT INTO users (uid, created_ms, last_login_ms) VALUES (?1, ?2, ?2)")
        .Text(1, uid)
        .Int(2, now_ms)
        .Run();
  }
  void TouchUser(const std::string& uid, std::int64_t now_ms) override {
    Q("UPDATE users SET last_login_ms = ?2 WHERE uid = ?1").Text(1, uid).Int(2, now_ms).Run();
  }
  std::optional<std::string> FindLink(const std::string& provider, const std::string& federated_id) override {
    auto r = Q("SELECT uid FROM provider_links WHERE provider = ?1 AND federated_id = ?2");
    if (!r.Text(1, provider).Text(2, federated_id).Step()) return std::nullopt;
    return r.ColText(0);
  }
  void AddLink(const std::string& uid, const ProviderLink& link) override {
    Q("INSERT INTO provider_links (provider, federated_id, uid, email, display_name) VALUES (?1, ?2, ?3, ?4, "
      "?5)")
        .Text(1, link.provider)
        .Text(2, link.federated_id)
        .Text(3, uid)
        .Text(4, link.email)
        .Text(5, link.display_name)
        .Run();
  }
  void PutRefreshToken(const std::string& token_hash, const std::string& uid, const std::string& provider,
                       std::int64_t now_ms) override {
    Q("INSERT INTO refresh_tokens (token_hash, uid, provider, created_ms) VALUES (?1, ?2, ?3, ?4)")
        .Text(1, token_hash)
        .Text(2, uid)
        .Text(3, provider)
        .Int(4, now_ms)
        .Run();
  }
  std::optional<RefreshGrant> FindRefreshToken(const std::string& token_hash) override {
    auto r = Q("SELECT uid, provider, created_ms FROM refresh_tokens WHERE token_hash = ?1");
    if (!r.Text(1, token_hash).Step()) return std::nullopt;
    return RefreshGrant{r.ColText(0), r.ColText(1), r.ColInt(2)};
  }
  std::optional<std::string> GetSetting(const std::string& name) override {
    auto r = Q("SELECT value FROM settings WHERE name = ?1");
    if (!r.Text(1, name).Step()) return std::nullopt;
    return r.ColText(0);
  }
  void PutSetting(const std::string& name, const std::string& value) override {
    Q("INSERT INTO settings (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = "
      "excluded.value")
        .Text(1, name)
        .Text(2, value)
        .Run();
  }

 private:
  SqliteStore& store_;
};

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, Sync sync) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + file.string() + ": " + message);
  }
  try {
    // The file holds the signing keys: its owner alone may read it (the journal files follow).
    std::error_code ec;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode = WAL");
    Exec(sync == Sync::kFull ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    Exec("PRAGMA foreign_keys = ON");
    Migrate();
  } catch (...) {
    // No destructor runs for a constructor that throws.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() {
  for (auto& [sql, s] : statements_) sqlite3_finalize(s);
  sqlite3_close(db_);
}

int SqliteStore::LatestSchemaVersion() { return static_cast<int>(Migrations().size()); }

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(std::string("SQL failed: ") + message);
  }
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      Fail(db_, "cannot prepare a statement");
    }
    it = statements_.emplace(sql, s).first;
  }
  sqlite3_reset(it->second);
  sqlite3_clear_bindings(it->second);
  return it->second;
}

int SqliteStore::schemaVersion() {
  std::lock_guard lock(mutex_);
  Row r(db_, Prepare("PRAGMA user_version"));
  r.Step();
  return static_cast<int>(r.ColInt(0));
}

void SqliteStore::Migrate() {
  Row r(db_, Prepare("PRAGMA user_version"));
  r.Step();
  const int current = static_cast<int>(r.ColInt(0));
  sqlite3_reset(Prepare("PRAGMA user_version"));
  const auto& steps = Migrations();
  if (current > static_cast<int>(steps.size())) {
    throw std::runtime_error("the database was written by a newer server (schema " + std::to_string(current) +
                             ")");
  }
  for (int v = current; v < static_cast<int>(steps.size()); ++v) {
    Exec("BEGIN IMMEDIATE");
    try {
      Exec(steps[static_cast<std::size_t>(v)]);
      // The version is a number we compose, never outside input.
      Exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
      Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

bool SqliteStore::Transact(const std::function<bool(Transaction&)>& work) {
  std::lock_guard lock(mutex_);
  Exec("BEGIN IMMEDIATE");
  SqliteTransaction t(*this);
  bool commit = false;
  try {
    commit = work(t);
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (!commit) {
    Exec("ROLLBACK");
    return false;
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw std::runtime_error("commit failed: " + message);
  }
  return true;
}

}  // namespace backend
