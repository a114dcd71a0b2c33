#include "server/postgres/postgres_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace backend {
namespace {

// Each step brings the schema from version i to i + 1. Steps are never edited once shipped; a
// change is a new step. Column types and statements are those that PostgreSQL-compatible
// distributed databases accept too.
const std::vector<const char*>& Migrations() {
  static const std::vector<const char*> steps = {
      R"(CREATE TABLE IF NOT EXISTS accounts (uid TEXT PRIMARY KEY, session_dt BIGINT NOT NULL DEFAULT 0,
           flagged BOOLEAN NOT NULL DEFAULT FALSE, data TEXT NOT NULL);
         CREATE TABLE IF NOT EXISTS account_log (id BIGSERIAL PRIMARY KEY, uid TEXT NOT NULL,
           dt BIGINT NOT NULL, tag TEXT NOT NULL, entry TEXT NOT NULL);
         CREATE INDEX IF NOT EXISTS account_log_uid ON account_log (uid, id);
         CREATE TABLE IF NOT EXISTS purchases (transaction_id TEXT PRIMARY KEY, uid TEXT NOT NULL,
           product TEXT NOT NULL, purchase_dt BIGINT NOT NULL, payload TEXT NOT NULL);
         CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);
         CREATE TABLE IF NOT EXISTS users (uid TEXT PRIMARY KEY, created_ms BIGINT NOT NULL,
           last_login_ms BIGINT NOT NULL);
         CREATE TABLE IF NOT EXISTS provider_links (provider TEXT NOT NULL, federated_id TEXT NOT NULL,
           uid TEXT NOT NULL, email TEXT NOT NULL DEFAULT '', display_name TEXT NOT NULL DEFAULT '',
           PRIMARY KEY (provider, federated_id));
         CREATE INDEX IF NOT EXISTS provider_links_uid ON provider_links (uid);
         CREATE TABLE IF NOT EXISTS refresh_tokens (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL,
           provider TEXT NOT NULL, created_ms BIGINT NOT NULL);
         CREATE TABLE IF NOT EXISTS request_answers (uid TEXT NOT NULL, request_id TEXT NOT NULL,
           seq BIGINT NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (uid, request_id));
         CREATE UNIQUE INDEX IF NOT EXISTS request_answers_seq ON request_answers (uid, seq);)",
      // Purchases are an account's: one store transaction once per account, and grants without a
      // transaction (page visits) one row each, so they can be counted. Proofs of outside services
      // are spent once.
      R"(CREATE TABLE IF NOT EXISTS account_purchases (id BIGSERIAL PRIMARY KEY, uid TEXT NOT NULL,
           product TEXT NOT NULL, transaction_id TEXT NOT NULL, purchase_dt BIGINT NOT NULL,
           payload TEXT NOT NULL);
         CREATE UNIQUE INDEX IF NOT EXISTS account_purchases_transaction ON account_purchases (uid, transaction_id)
           WHERE transaction_id <> '';
         CREATE INDEX IF NOT EXISTS account_purchases_product ON account_purchases (uid, product);
         INSERT INTO account_purchases (uid, product, transaction_id, purchase_dt, payload)
           SELECT uid, product, transaction_id, purchase_dt, payload FROM purchases;
         DROP TABLE purchases;
         CREATE TABLE IF NOT EXISTS used_proofs (source TEXT NOT NULL, proof_id TEXT NOT NULL, uid TEXT NOT NULL,
           dt BIGINT NOT NULL, PRIMARY KEY (source, proof_id));)",
      R"(CREATE TABLE IF NOT EXISTS ledger (id BIGSERIAL PRIMARY KEY, uid TEXT NOT NULL,
           request_id TEXT NOT NULL, tag TEXT NOT NULL, count_key TEXT NOT NULL, item BIGINT NOT NULL,
           change BIGINT NOT NULL, balance BIGINT NOT NULL, server_ms BIGINT NOT NULL);
         CREATE INDEX IF NOT EXISTS ledger_uid ON ledger (uid, id);)",
      // The offerwall credits each account's services delivered, and the claims that spent them.
      R"(CREATE TABLE IF NOT EXISTS offerwall (entry_id TEXT PRIMARY KEY, uid TEXT NOT NULL,
           network TEXT NOT NULL, amount BIGINT NOT NULL, dt BIGINT NOT NULL);
         CREATE INDEX IF NOT EXISTS offerwall_uid ON offerwall (uid);)",
  };
  return steps;
}

// The work must run again: another transaction changed or created what this one read. Not a
// std::exception, so no handler inside the work mistakes it for a failure of its own.
struct Retry {};

// 40001 serialization failure, 40P01 deadlock, 23505 a unique key another transaction took first.
bool IsRetryable(const char* state) {
  return state != nullptr && (std::string_view(state) == "40001" || std::string_view(state) == "40P01" ||
                              std::string_view(state) == "23505");
}

class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result& operator=(Result&&) = delete;

  [[nodiscard]] int rows() const { return PQntuples(r_); }
  [[nodiscard]] std::string Text(int row, int col) const {
    return {PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col))};
  }
  [[nodiscard]] std::int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }
  [[nodiscard]] bool Bool(int row, int col) const { return Text(row, col) == "t"; }
  [[nodiscard]] int changed() const {
    const char* n = PQcmdTuples(r_);
    return n == nullptr || *n == '\0' ? 0 : std::atoi(n);
  }

 private:
  PGresult* r_;
};

}  // namespace

// One database session with the statements it has prepared.
class PostgresStore::Connection {
 public:
  explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = conn_ != nullptr ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      // The address may hold a password: it is not repeated here.
      throw std::runtime_error("cannot connect to the PostgreSQL database: " + message);
    }
    // Notices ("already exists, skipping") are not for the log.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
  }
  ~Connection() { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  [[nodiscard]] bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }

  // Statements without parameters, possibly several.
  void Exec(const char* sql) { Check(PQexec(conn_, sql), sql); }

  // One statement, prepared on first use, with its parameters as text (bound, never spliced).
  Result Run(const char* sql, const std::vector<std::string>& params = {}) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
      const std::string name = "s" + std::to_string(prepared_.size());
      Check(PQprepare(conn_, name.c_str(), sql, static_cast<int>(params.size()), nullptr), sql);
      it = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    return Check(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                                nullptr, nullptr, 0),
                 sql);
  }

  // Ends the transaction; throws when it was not committed (a failed statement inside it makes
  // the server roll it back instead).
  void Commit() {
    PGresult* r = PQexec(conn_, "COMMIT");
    const bool committed =
        r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK && std::string_view(PQcmdStatus(r)) == "COMMIT";
    if (committed) {
      PQclear(r);
      return;
    }
    if (r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK) {
      PQclear(r);
      throw std::runtime_error("the transaction was rolled back: a statement in it had failed");
    }
    Check(r, "COMMIT");
  }

  void RollbackQuietly() {
    if (broken()) return;
    PQclear(PQexec(conn_, "ROLLBACK"));
  }

 private:
  Result Check(PGresult* r, const char* sql) {
    const auto status = r == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(r);
    const char* state = r == nullptr ? nullptr : PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const bool retry = IsRetryable(state);
    const std::string message = r != nullptr ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    PQclear(r);
    if (retry) throw Retry{};
    std::string what(sql);
    if (what.size() > 60) {
      what.resize(60);
      what += "...";
    }
    throw std::runtime_error("database error in \"" + what + "\": " + message);
  }

  PGconn* conn_;
  std::unordered_map<const char*, std::string> prepared_;
};

namespace {

std::string Num(std::int64_t v) { return std::to_string(v); }

class PostgresTransaction final : public Transaction {
 public:
  explicit PostgresTransaction(PostgresStore::Connection& c) : c_(c) {}

  std::optional<Account> LoadAccount(const std::string& uid) override {
    // The row stays locked until the commit: no other instance updates it meanwhile.
    const auto r = c_.Run("SELECT session_dt, flagged, data FROM accounts WHERE uid = $1 FOR UPDATE", {uid});
    accounts_[uid] = r.rows() > 0;
    if (r.rows() == 0) return std::nullopt;
    return Account{uid, r.Int(0, 0), r.Bool(0, 1), Json::parse(r.Text(0, 2))};
  }
  void SaveAccount(const Account& a) override {
    const std::vector<std::string> params = {a.uid, Num(a.session_dt), a.flagged ? "true" : "false",
                                             a.data.dump()};
    switch (Seen(accounts_, a.uid)) {
      case Found::kPresent:
        c_.Run("UPDATE accounts SET session_dt = $2, flagged = $3, data = $4 WHERE uid = $1", params);
        return;
      case Found::kAbsent:
        // Another instance may be creating it too: one of the two runs again and finds it.
        c_.Run("INSERT INTO accounts (uid, session_dt, flagged, data) VALUES ($1, $2, $3, $4)", params);
        accounts_[a.uid] = true;
        return;
      case Found::kUnread:
        c_.Run(
            "INSERT INTO accounts (uid, session_dt, flagged, data) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (uid) DO UPDATE SET session_dt = EXCLUDED.session_dt, flagged = EXCLUDED.flagged, "
            "data = EXCLUDED.data",
            params);
        return;
    }
  }
  void SetFlagged(const std::string& uid, bool flagged) override {
    c_.Run("UPDATE accounts SET flagged = $2 WHERE uid = $1", {uid, flagged ? "true" : "false"});
  }
  void AppendLog(const std::string& uid, std::int64_t dt, const std::string& tag,
                 const Json& entry) override {
    c_.Run("INSERT INTO account_log (uid, dt, tag, entry) VALUES ($1, $2, $3, $4)",
           {uid, Num(dt), tag, entry.dump()});
  }
  std::vector<Json> ReadLog(const std::string& uid) override {
    const auto r = c_.Run("SELECT entry FROM account_log WHERE uid = $1 ORDER BY id", {uid});
    std::vector<Json> out;
    out.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) out.push_back(Json::parse(r.Text(i, 0)));
    return out;
  }
  void AppendLedger(const std::vector<LedgerRow>& rows) override {
    for (const auto& r : rows) {
      c_.Run(
          "INSERT INTO ledger (uid, request_id, tag, count_key, item, change, balance, server_ms) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
          {r.uid, r.request_id, r.tag, r.key, Num(r.item), Num(r.change), Num(r.balance), Num(r.server_ms)});
    }
  }
  std::vector<LedgerRow> ReadLedger(const std::string& uid) override {
    const auto r = c_.Run(
        "SELECT request_id, tag, count_key, item, change, balance, server_ms FROM ledger WHERE uid = $1 "
        "ORDER BY id",
        {uid});
    std::vector<LedgerRow> out;
    out.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({uid, r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), r.Int(i, 3), r.Int(i, 4), r.Int(i, 5),
                     r.Int(i, 6)});
    }
    return out;
  }
  std::vector<std::string> ListAccounts() override {
    const auto r = c_.Run("SELECT uid FROM accounts ORDER BY uid", {});
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) out.push_back(r.Text(i, 0));
    return out;
  }
  bool RecordPurchase(const std::string& uid, const std::string& product, const std::string& transaction_id,
                      std::int64_t purchase_dt, const std::string& payload) override {
    // The key decides: a concurrent transaction with the same id waits for this one, then finds it.
    if (transaction_id.empty()) {
      c_.Run("INSERT INTO account_purchases (uid, product, transaction_id, purchase_dt, payload) "
             "VALUES ($1, $2, '', $3, $4)",
             {uid, product, Num(purchase_dt), payload});
      return true;
    }
    return c_.Run(
                 "INSERT INTO account_purchases (uid, product, transaction_id, purchase_dt, payload) "
                 "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (uid, transaction_id) WHERE transaction_id <> '' "
                 "DO NOTHING",
                 {uid, product, transaction_id, Num(purchase_dt), payload})
               .changed() == 1;
  }
  int CountPurchases(const std::string& uid, const std::string& product) override {
    const auto r = c_.Run("SELECT COUNT(*) FROM account_purchases WHERE uid = $1 AND product = $2", {uid, product});
    return static_cast<int>(r.Int(0, 0));
  }
  bool OwnsPurchase(const std::string& uid, const std::string& product, const std::string& transaction_id) override {
    if (transaction_id.empty()) return false;
    return c_.Run("SELECT 1 FROM account_purchases WHERE uid = $1 AND product = $2 AND transaction_id = $3",
                  {uid, product, transaction_id})
               .rows() > 0;
  }
  bool UseProof(const std::string& source, const std::string& proof_id, const std::string& uid,
                std::int64_t dt) override {
    return c_.Run("INSERT INTO used_proofs (source, proof_id, uid, dt) VALUES ($1, $2, $3, $4) "
                  "ON CONFLICT (source, proof_id) DO NOTHING",
                  {source, proof_id, uid, Num(dt)})
               .changed() == 1;
  }

  bool AddOfferwallEntry(const std::string& entry_id, const std::string& uid, const std::string& network,
                         std::int64_t amount, std::int64_t dt) override {
    return c_.Run(
                 "INSERT INTO offerwall (entry_id, uid, network, amount, dt) VALUES ($1, $2, $3, $4, $5) "
                 "ON CONFLICT (entry_id) DO NOTHING",
                 {entry_id, uid, network, Num(amount), Num(dt)})
               .changed() == 1;
  }
  std::int64_t OfferwallHeld(const std::string& uid) override {
    return c_.Run("SELECT COALESCE(SUM(amount), 0) FROM offerwall WHERE uid = $1", {uid}).Int(0, 0);
  }

  std::optional<std::string> FindAnswer(const std::string& uid, const std::string& request_id) override {
    const auto r =
        c_.Run("SELECT answer FROM request_answers WHERE uid = $1 AND request_id = $2", {uid, request_id});
    if (r.rows() == 0) return std::nullopt;
    return r.Text(0, 0);
  }
  void KeepAnswer(const std::string& uid, const std::string& request_id, const std::string& answer,
                  int window) override {
    const auto last = c_.Run("SELECT COALESCE(MAX(seq), 0) FROM request_answers WHERE uid = $1", {uid});
    const auto seq = last.Int(0, 0) + 1;
    // (uid, seq) is unique: two instances keeping an answer of one account at once cannot both
    // take the same number.
    c_.Run("INSERT INTO request_answers (uid, request_id, seq, answer) VALUES ($1, $2, $3, $4)",
           {uid, request_id, Num(seq), answer});
    c_.Run("DELETE FROM request_answers WHERE uid = $1 AND seq <= $2", {uid, Num(seq - window)});
  }

  std::optional<IdentityUser> LoadUser(const std::string& uid) override {
    const auto r = c_.Run("SELECT created_ms, last_login_ms FROM users WHERE uid = $1", {uid});
    if (r.rows() == 0) return std::nullopt;
    IdentityUser u{uid, r.Int(0, 0), r.Int(0, 1), {}};
    const auto links = c_.Run(
        "SELECT provider, federated_id, email, display_name FROM provider_links WHERE uid = $1 "
        "ORDER BY provider",
        {uid});
    for (int i = 0; i < links.rows(); ++i)
      u.links.push_back({links.Text(i, 0), links.Text(i, 1), links.Text(i, 2), links.Text(i, 3)});
    return u;
  }
  void CreateUser(const std::string& uid, std::int64_t now_ms) override {
    c_.Run("INSERT INTO users (uid, created_ms, last_login_ms) VALUES ($1, $2, $2)", {uid, Num(now_ms)});
  }
  void TouchUser(const std::string& uid, std::int64_t now_ms) override {
    c_.Run("UPDATE users SET last_login_ms = $2 WHERE uid = $1", {uid, Num(now_ms)});
  }
  std::optional<std::string> FindLink(const std::string& provider, const std::string& federated_id) override {
    const auto r = c_.Run("SELECT uid FROM provider_links WHERE provider = $1 AND federated_id = $2",
                          {provider, federated_id});
    if (r.rows() == 0) return std::nullopt;
    return r.Text(0, 0);
  }
  void AddLink(const std::string& uid, const ProviderLink& link) override {
    // A link made meanwhile by another instance fails this insert, and the work runs again.
    c_.Run(
        "INSERT INTO provider_links (provider, federated_id, uid, email, display_name) "
        "VALUES ($1, $2, $3, $4, $5)",
        {link.provider, link.federated_id, uid, link.email, link.display_name});
  }
  void PutRefreshToken(const std::string& token_hash, const std::string& uid, const std::string& provider,
                       std::int64_t now_ms) override {
    c_.Run("INSERT INTO refresh_tokens (token_hash, uid, provider, created_ms) VALUES ($1, $2, $3, $4)",
           {token_hash, uid, provider, Num(now_ms)});
  }
  std::optional<RefreshGrant> FindRefreshToken(const std::string& token_hash) override {
    const auto r =
        c_.Run("SELECT uid, provider, created_ms FROM refresh_tokens WHERE token_hash = $1", {token_hash});
    if (r.rows() == 0) return std::nullopt;
    return RefreshGrant{r.Text(0, 0), r.Text(0, 1), r.Int(0, 2)};
  }

  std::optional<std::string> GetSetting(const std::string& name) override {
    const auto r = c_.Run("SELECT value FROM settings WHERE name = $1 FOR UPDATE", {name});
    settings_[name] = r.rows() > 0;
    if (r.rows() == 0) return std::nullopt;
    return r.Text(0, 0);
  }
  void PutSetting(const std::string& name, const std::string& value) override {
    switch (Seen(settings_, name)) {
      case Found::kPresent:
        c_.Run("UPDATE settings SET value = $2 WHERE name = $1", {name, value});
        return;
      case Found::kAbsent:
        // Two instances starting at once both make a key: the first one stored is every one's.
        c_.Run("INSERT INTO settings (name, value) VALUES ($1, $2)", {name, value});
        settings_[name] = true;
        return;
      case Found::kUnread:
        c_.Run(
            "INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET value = "
            "EXCLUDED.value",
            {name, value});
        return;
    }
  }

 private:
  enum class Found { kUnread, kAbsent, kPresent };
  static Found Seen(const std::unordered_map<std::string, bool>& reads, const std::string& key) {
    const auto it = reads.find(key);
    if (it == reads.end()) return Found::kUnread;
    return it->second ? Found::kPresent : Found::kAbsent;
  }

  PostgresStore::Connection& c_;
  // What this transaction read of a row it may write: found (and locked) or missing.
  std::unordered_map<std::string, bool> accounts_;
  std::unordered_map<std::string, bool> settings_;
};

void Backoff(int attempt) {
  thread_local std::minstd_rand random(std::random_device{}());
  std::uniform_int_distribution<int> us(0, 500 * attempt);
  std::this_thread::sleep_for(std::chrono::microseconds(us(random)));
}

}  // namespace

PostgresStore::PostgresStore(std::string url) : url_(std::move(url)) { Migrate(); }

PostgresStore::~PostgresStore() = default;

int PostgresStore::LatestSchemaVersion() { return static_cast<int>(Migrations().size()); }

std::unique_ptr<PostgresStore::Connection> PostgresStore::Acquire() {
  {
    std::lock_guard lock(pool_mutex_);
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  return std::make_unique<Connection>(url_);
}

void PostgresStore::Release(std::unique_ptr<Connection> connection) {
  if (connection->broken()) return;  // a new one is made when next needed
  std::lock_guard lock(pool_mutex_);
  idle_.push_back(std::move(connection));
}

int PostgresStore::schemaVersion() {
  auto c = Acquire();
  const int version = static_cast<int>(c->Run("SELECT version FROM schema_version WHERE id = 1").Int(0, 0));
  Release(std::move(c));
  return version;
}

void PostgresStore::Migrate() {
  auto c = Acquire();
  // Instances starting at once race to create the version table; the loser tries again.
  for (int attempt = 1;; ++attempt) {
    try {
      c->Exec(
          "CREATE TABLE IF NOT EXISTS schema_version (id INTEGER PRIMARY KEY, version INTEGER NOT NULL);"
          "INSERT INTO schema_version (id, version) VALUES (1, 0) ON CONFLICT (id) DO NOTHING");
      break;
    } catch (const Retry&) {
    } catch (const std::runtime_error&) {
      if (attempt >= kAttempts) throw;
    }
    if (attempt >= kAttempts) throw std::runtime_error("cannot create the schema version table");
    Backoff(attempt);
  }
  const auto& steps = Migrations();
  for (int attempt = 1;; ++attempt) {
    try {
      c->Exec("BEGIN");
      // The row lock makes instances that start together migrate one after another.
      const int current =
          static_cast<int>(c->Run("SELECT version FROM schema_version WHERE id = 1 FOR UPDATE").Int(0, 0));
      if (current > static_cast<int>(steps.size())) {
        c->RollbackQuietly();
        throw std::runtime_error("the database was written by a newer server (schema " +
                                 std::to_string(current) + ")");
      }
      for (int v = current; v < static_cast<int>(steps.size()); ++v) {
        c->Exec(steps[static_cast<std::size_t>(v)]);
        c->Run("UPDATE schema_version SET version = $1 WHERE id = 1", {std::to_string(v + 1)});
      }
      c->Commit();
      break;
    } catch (const Retry&) {
      c->RollbackQuietly();
      if (attempt >= kAttempts) throw std::runtime_error("cannot migrate the schema: it kept conflicting");
      Backoff(attempt);
    } catch (...) {
      c->RollbackQuietly();
      throw;
    }
  }
  Release(std::move(c));
}

bool PostgresStore::Transact(const std::function<bool(Transaction&)>& work) {
  for (int attempt = 1;; ++attempt) {
    auto c = Acquire();
    try {
      c->Exec("BEGIN ISOLATION LEVEL READ COMMITTED");
      PostgresTransaction t(*c);
      if (!work(t)) {
        c->Exec("ROLLBACK");
        Release(std::move(c));
        return false;
      }
      c->Commit();
      Release(std::move(c));
      return true;
    } catch (const Retry&) {
      c->RollbackQuietly();
      Release(std::move(c));
      if (attempt >= kAttempts)
        throw std::runtime_error("the database refused the transaction " + std::to_string(kAttempts) +
                                 " times as conflicting");
      Backoff(attempt);
    } catch (...) {
      c->RollbackQuietly();
      Release(std::move(c));
      throw;
    }
  }
}

}  // namespace backend
