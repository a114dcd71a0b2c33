#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "server/sqlite_health.h"
#include "server/sqlite_wal_writes.h"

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
      R"(CREATE TABLE request_answers (uid TEXT NOT NULL, request_id TEXT NOT NULL, seq INTEGER NOT NULL,
           answer TEXT NOT NULL, PRIMARY KEY (uid, request_id));
         CREATE INDEX request_answers_seq ON request_answers (uid, seq);)",
      // Purchases are an account's: one store transaction once per account, and grants without a
      // transaction (page visits) one row each, so they can be counted. Proofs of outside services
      // are spent once.
      R"(CREATE TABLE account_purchases (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL,
           product TEXT NOT NULL, transaction_id TEXT NOT NULL, purchase_dt INTEGER NOT NULL,
           payload TEXT NOT NULL);
         CREATE UNIQUE INDEX account_purchases_transaction ON account_purchases (uid, transaction_id)
           WHERE transaction_id <> '';
         CREATE INDEX account_purchases_product ON account_purchases (uid, product);
         INSERT INTO account_purchases (uid, product, transaction_id, purchase_dt, payload)
           SELECT uid, product, transaction_id, purchase_dt, payload FROM purchases;
         DROP TABLE purchases;
         CREATE TABLE used_proofs (source TEXT NOT NULL, proof_id TEXT NOT NULL, uid TEXT NOT NULL,
           dt INTEGER NOT NULL, PRIMARY KEY (source, proof_id));)",
      R"(CREATE TABLE ledger (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL, request_id TEXT NOT NULL,
           tag TEXT NOT NULL, count_key TEXT NOT NULL, item INTEGER NOT NULL, change INTEGER NOT NULL,
           balance INTEGER NOT NULL, server_ms INTEGER NOT NULL);
         CREATE INDEX ledger_uid ON ledger (uid, id);)",
      // The offerwall credits each account's services delivered, and the claims that spent them.
      R"(CREATE TABLE offerwall (entry_id TEXT PRIMARY KEY, uid TEXT NOT NULL, network TEXT NOT NULL,
           amount INTEGER NOT NULL, dt INTEGER NOT NULL);
         CREATE INDEX offerwall_uid ON offerwall (uid);)",
      // An account's kept answers are a ring of the window's slots, together in the one tree that
      // finds them: each request replaces one row in place, where a table and two indexes each
      // took a row and every sixteenth request deleted sixteen. The window was 32.
      R"(CREATE TABLE request_answers_ring (uid TEXT NOT NULL, slot INTEGER NOT NULL, request_id TEXT NOT NULL,
           seq INTEGER NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (uid, slot)) WITHOUT ROWID;
         INSERT OR REPLACE INTO request_answers_ring (uid, slot, request_id, seq, answer)
           SELECT uid, seq % 32, request_id, seq, answer FROM request_answers ORDER BY uid, seq;
         DROP TABLE request_answers;
         ALTER TABLE request_answers_ring RENAME TO request_answers;)",
  };
  return steps;
}

constexpr std::size_t kVersionSlots = 1 << 16;
// After this many runs that met a change, the work runs holding the commit lock throughout.
constexpr int kOptimisticAttempts = 16;

// Something the transaction read changed before it could commit. Not a std::exception, so no
// handler inside the work mistakes it for a failure of its own.
struct Conflict {};

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no database"));
}

void ExecOn(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(std::string("SQL failed: ") + message);
  }
}

// Binding and reading helpers over a cached statement. The statement is reset when the row goes
// (at the end of the scope that read it), never left for its next use: a statement left stepped
// keeps its read open on an old snapshot, and no checkpoint can copy the log past that.
class Row {
 public:
  Row(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
  ~Row() { sqlite3_reset(s_); }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;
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

}  // namespace

class SqliteStore::Connection {
 public:
  Connection(const std::filesystem::path& file, Sync sync) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        WalWritesVfs()) != SQLITE_OK) {
      const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    try {
      // Another process (the flagging command) may hold the file for a moment.
      sqlite3_busy_timeout(db_, 5000);
      ExecOn(db_, "PRAGMA journal_mode = WAL");
      ExecOn(db_, sync == Sync::kFull ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
      ExecOn(db_, "PRAGMA foreign_keys = ON");
      // The checkpointer copies the log into the file; no commit waits for that.
      sqlite3_wal_autocheckpoint(db_, 0);
      // A log that once grew past this is cut back when it starts over.
      ExecOn(db_, "PRAGMA journal_size_limit = 4194304");
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  ~Connection() {
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A prepared statement from the cache; reset and cleared for binding.
  Row Q(const char* sql) {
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
    return Row(db_, it->second);
  }
  void Exec(const char* sql) { ExecOn(db_, sql); }
  [[nodiscard]] sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// What commits share. Writes are stored in batches: a commit that finds no batch being stored
// stores its own and every other queued since, in one SQLite transaction, so many commits share
// one write of the log. Each slot (rows hashed by key) has a count, bumped when a write to it is
// announced and again once it is stored; a transaction that read a slot at another count, or
// while a write to it was on its way, has read something that changed. Another process (the
// flagging command) may commit too: that is seen from the data version of the one connection that
// stores the batches (which counts every commit but its own), and then every transaction that
// read before it runs again. A transaction that holds the commits back to run alone stores its
// writes on that same connection, so its commit is never taken for another process's.
class SqliteStore::Commits {
 public:
  using Write = std::function<void(Connection&)>;
  using Slots = std::unordered_set<std::size_t>;
  using Reads = std::unordered_map<std::size_t, std::uint64_t>;

  Commits(const std::filesystem::path& file, Sync sync)
      : versions(std::make_unique<std::atomic<std::uint64_t>[]>(kVersionSlots)),
        in_flight_(std::make_unique<std::uint32_t[]>(kVersionSlots)),
        writer_(std::make_unique<Connection>(file, sync)),
        seen_(DataVersion()) {}

  // With `mutex` held: what was read at these counts is still what is stored.
  [[nodiscard]] bool Unchanged(const Reads& reads, std::uint64_t epoch_read) const {
    if (!reads.empty() && epoch.load(std::memory_order_acquire) != epoch_read) return false;
    for (const auto& [slot, version] : reads) {
      if (in_flight_[slot] != 0 || versions[slot].load(std::memory_order_acquire) != version) return false;
    }
    return true;
  }
  [[nodiscard]] bool InFlight(std::size_t slot) const { return in_flight_[slot] != 0; }
  // With `mutex` held: writes to these slots are on their way, then stored (or dropped).
  void Announce(const Slots& slots) {
    for (const auto slot : slots) {
      versions[slot].fetch_add(1, std::memory_order_release);
      ++in_flight_[slot];
    }
  }
  void Settle(const Slots& slots) {
    for (const auto slot : slots) {
      versions[slot].fetch_add(1, std::memory_order_release);
      --in_flight_[slot];
    }
  }

  // With `lock` (of `mutex`) held and the reads found unchanged: stores `writes` in a batch and
  // returns once it is stored (with `lock` released). Throws Conflict when the work must run
  // again. A commit that finds a batch being stored waits on a signal of its own: the one that
  // stored it wakes it directly, so no waiter queues for the shared lock only to learn that it
  // is done, and the first one still queued is told to store the next batch.
  // `epoch_read` is the epoch its reads were made at, when it made any.
  void Store(std::unique_lock<std::mutex>& lock, std::vector<Write>& writes, const Slots& slots,
             std::optional<std::uint64_t> epoch_read) {
    Announce(slots);
    auto mine = std::make_shared<Entry>(&writes, &slots, epoch_read);
    if (leading_) {
      queue_.push_back(mine);
      lock.unlock();
      mine->state.wait(kWaiting, std::memory_order_acquire);
    } else {
      leading_ = true;
      lock.unlock();
      mine->state.store(kLead, std::memory_order_relaxed);
    }
    if (mine->state.load(std::memory_order_acquire) == kLead) Lead(mine);
    if (mine->outcome.conflict) throw Conflict{};
    if (mine->outcome.error) std::rethrow_exception(mine->outcome.error);
  }

  // With `sql` held: true when another connection (another process) has committed since the
  // last look.
  bool ChangedElsewhere() {
    const auto now = DataVersion();
    if (now == seen_) return false;
    seen_ = now;
    epoch.fetch_add(1, std::memory_order_release);
    return true;
  }
  [[nodiscard]] Connection& writer() { return *writer_; }

  // Run by each batch's leader once the batch has its answers, with no batch being stored.
  std::function<void()> after_batch;

  std::mutex mutex;  // the queue, the counts' changes and the checks against them
  std::mutex sql;    // one SQLite write transaction at a time
  std::unique_ptr<std::atomic<std::uint64_t>[]> versions;
  std::atomic<std::uint64_t> epoch{0};

 private:
  struct Outcome {
    bool conflict = false;
    std::exception_ptr error;
  };
  enum State : int { kWaiting, kLead, kDone };
  struct Entry {
    Entry(std::vector<Write>* w, const Slots* s, std::optional<std::uint64_t> e)
        : writes(w), slots(s), epoch(e) {}
    std::vector<Write>* writes;
    const Slots* slots;
    std::optional<std::uint64_t> epoch;
    bool stale = false;  // another connection's commit was seen after its reads were checked
    Outcome outcome;
    std::atomic<int> state{kWaiting};
  };

  // Stores `first` and every commit queued behind it in one transaction, then wakes them and
  // hands the lead to the next one queued.
  void Lead(const std::shared_ptr<Entry>& first) {
    std::vector<std::shared_ptr<Entry>> batch{first};
    {
      std::lock_guard guard(mutex);
      batch.insert(batch.end(), queue_.begin(), queue_.end());
      queue_.clear();
    }
    std::vector<Entry*> entries;
    for (const auto& e : batch) entries.push_back(e.get());
    const auto outcome = StoreBatch(entries);
    std::shared_ptr<Entry> next;
    {
      std::lock_guard guard(mutex);
      for (const auto& e : batch) {
        Settle(*e->slots);
        e->outcome = e->stale ? Outcome{true, {}} : outcome;
      }
      if (queue_.empty()) {
        leading_ = false;
      } else {
        next = queue_.front();
        queue_.pop_front();
      }
    }
    // Each entry is kept alive by `batch` until its waiter has been told.
    for (const auto& e : batch) {
      e->state.store(kDone, std::memory_order_release);
      e->state.notify_one();
    }
    // What needs the commits held back runs now, once this batch has its answers: only the
    // next batch waits for it.
    if (after_batch) after_batch();
    if (next) {
      next->state.store(kLead, std::memory_order_release);
      next->state.notify_one();
    }
  }

  Outcome StoreBatch(const std::vector<Entry*>& batch) {
    std::lock_guard guard(sql);
    auto& c = *writer_;
    Outcome out;
    try {
      // Prepared once, as every statement of the batch.
      c.Q("BEGIN IMMEDIATE").Run();
      if (ChangedElsewhere()) {
        c.Exec("ROLLBACK");
        out.conflict = true;
        return out;
      }
      // A commit of another process, seen (by a transaction that ran alone) after these reads
      // were checked, is as good as a change to each of them.
      const auto now = epoch.load(std::memory_order_acquire);
      for (auto* e : batch) {
        e->stale = e->epoch && *e->epoch != now;
        if (e->stale) continue;
        for (auto& write : *e->writes) write(c);
      }
      c.Q("COMMIT").Run();
    } catch (...) {
      sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
      // One bad write fails the whole batch: the others run again, and one that fails alone
      // gets its error.
      if (batch.size() > 1) {
        out.conflict = true;
      } else {
        out.error = std::current_exception();
      }
    }
    return out;
  }
  std::int64_t DataVersion() {
    auto r = writer_->Q("PRAGMA data_version");
    r.Step();
    return r.ColInt(0);
  }

  std::deque<std::shared_ptr<Entry>> queue_;
  bool leading_ = false;
  std::unique_ptr<std::uint32_t[]> in_flight_;
  std::unique_ptr<Connection> writer_;
  std::int64_t seen_ = 0;
};

// Copies the write-ahead log into the database file on a thread of its own, so the disk flush
// that takes is mostly outside any commit. A passive copy alone never lets the log start over
// under steady load: commits keep adding to it while it copies, so it never catches up, and the
// file grows without bound (and every read searches a longer log). So the log is copied as it
// comes in, every kCopyFrames, and once it holds kRestartFrames, the little that came in since
// is copied with this process's commits held back and the readers of the old log waited out (for
// kRestartWaitMs at most), and the next commit writes the log from its start again. The commits
// wait only for that last copy and its two flushes.
class SqliteStore::Checkpointer {
 public:
  static constexpr int kRestartFrames = 1024;  // 4 MB of 4 KB pages
  static constexpr int kLimitFrames = 1536;
  static constexpr int kRestartWaitMs = 20;
  static constexpr int kCopyFrames = 256;  // a copy starts once this many more came in

  Checkpointer(const std::filesystem::path& file, Sync sync, std::mutex& writes)
      : c_(file, sync), writes_(writes), thread_([this] { Loop(); }) {
    sqlite3_busy_handler(c_.db(), &Checkpointer::Busy, this);
  }
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // After a commit: the log now holds this many frames.
  void Committed(int frames) {
    if (frames < next_copy_.load(std::memory_order_relaxed)) return;
    {
      std::lock_guard lock(mutex_);
      if (due_) return;
      due_ = true;
    }
    wake_.notify_one();
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_ || due_; });
      if (stop_) return;
      due_ = false;
      lock.unlock();
      Checkpoint();
      lock.lock();
    }
  }

  void Checkpoint() {
    int frames = 0;
    int copied = 0;
    // Copied as it comes in, while the commits go on; and once the log is long, once more what
    // came in meanwhile, so that little is left to copy (and to flush) with the commits held back.
    for (int pass = 0; pass < 2; ++pass) {
      std::lock_guard copying(copying_);
      if (sqlite3_wal_checkpoint_v2(c_.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) !=
          SQLITE_OK)
        return;
      next_copy_.store(frames + kCopyFrames, std::memory_order_relaxed);
      if (frames < kRestartFrames) return;
    }
    // Even when all was copied, a reader of the old log may still stop the next commit from
    // starting it over, so those are waited out here too. The commits are held back by taking
    // their lock when it is free; under steady load it seldom is (each batch's leader takes it
    // again at once), so then the leader of the next batch does it, once its batch has its
    // answers and before the batch after it begins.
    std::unique_lock hold(writes_, std::try_to_lock);
    if (hold.owns_lock()) {
      Restart();
    } else {
      MarkRestartDue();
    }
  }

 public:
  // With the writes held back: copies the rest of the log and waits out its readers, so the next
  // commit starts it over.
  void Restart() {
    std::lock_guard copying(copying_);
    wait_until_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRestartWaitMs);
    sqlite3_wal_checkpoint_v2(c_.db(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    wait_until_ = {};
    next_copy_.store(kCopyFrames, std::memory_order_relaxed);
    restart_due_.store(false, std::memory_order_release);
  }
  // Whether the log is to start over with the next commits held back (see Checkpoint).
  [[nodiscard]] bool RestartDue() const { return restart_due_.load(std::memory_order_acquire); }
  void MarkRestartDue() { restart_due_.store(true, std::memory_order_release); }

 private:
  // A reader of the old log or another process's writer: wait for it briefly, then give up until
  // the next round (the commits held back meanwhile matter more).
  static int Busy(void* self, int) {
    auto& me = *static_cast<Checkpointer*>(self);
    if (std::chrono::steady_clock::now() >= me.wait_until_) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
  }

  Connection c_;
  std::mutex& writes_;
  std::mutex copying_;  // one checkpoint on the connection at a time (SQLite lets no other wait)
  std::chrono::steady_clock::time_point wait_until_{};
  std::atomic<int> next_copy_{kCopyFrames};  // the log's length that wakes the next copy
  std::atomic<bool> restart_due_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool due_ = false;
  std::thread thread_;
};

namespace {

class SqliteTransaction final : public Transaction {
 public:
  SqliteTransaction(SqliteStore::Connection& c, SqliteStore::Commits& commits, bool locked)
      : c_(&c), commits_(commits) {
    if (locked) Lock();
  }
  ~SqliteTransaction() override { Abandon(); }
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Stores the writes, unless something read has changed (Conflict).
  void Commit() {
    if (locked_) {
      if (sqlite3_exec(c_->db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(c_->db());
        Abandon();
        throw std::runtime_error("commit failed: " + message);
      }
      begun_ = false;
      Release();
      return;
    }
    if (written_.empty()) return;  // read only
    std::unique_lock lock(commits_.mutex);
    if (!commits_.Unchanged(reads_, epoch_)) throw Conflict{};
    commits_.Store(lock, pending_, written_,
                   reads_.empty() ? std::nullopt : std::optional<std::uint64_t>(epoch_));
    pending_.clear();
  }
  void Abandon() {
    if (begun_) sqlite3_exec(c_->db(), "ROLLBACK", nullptr, nullptr, nullptr);
    begun_ = false;
    Release();
    pending_.clear();
  }

  std::optional<Account> LoadAccount(const std::string& uid) override {
    Reading("a", uid);
    Account a;
    std::string text;
    {
      auto r = c_->Q("SELECT session_dt, flagged, data FROM accounts WHERE uid = ?1");
      if (!r.Text(1, uid).Step()) return std::nullopt;
      a.uid = uid;
      a.session_dt = r.ColInt(0);
      a.flagged = r.ColInt(1) != 0;
      text = r.ColText(2);
    }
    // The read has ended (its snapshot let go) before a large account is parsed.
    a.data = Json::parse(text);
    return a;
  }
  void SaveAccount(const Account& a) override {
    // Written out now, outside the commit.
    Writing(
        "a", a.uid,
        [uid = a.uid, dt = a.session_dt, flagged = a.flagged,
         data = a.data.dump()](SqliteStore::Connection& c) {
          c.Q("INSERT INTO accounts (uid, session_dt, flagged, data) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (uid) DO UPDATE SET session_dt = excluded.session_dt, flagged = excluded.flagged, "
              "data = excluded.data")
              .Text(1, uid)
              .Int(2, dt)
              .Int(3, flagged ? 1 : 0)
              .Text(4, data)
              .Run();
        });
  }
  void SetFlagged(const std::string& uid, bool flagged) override {
    Writing("a", uid, [uid, flagged](SqliteStore::Connection& c) {
      c.Q("UPDATE accounts SET flagged = ?2 WHERE uid = ?1").Text(1, uid).Int(2, flagged ? 1 : 0).Run();
    });
  }
  void AppendLog(const std::string& uid, std::int64_t dt, const std::string& tag,
                 const Json& entry) override {
    Writing("l", uid, [uid, dt, tag, text = entry.dump()](SqliteStore::Connection& c) {
      c.Q("INSERT INTO account_log (uid, dt, tag, entry) VALUES (?1, ?2, ?3, ?4)")
          .Text(1, uid)
          .Int(2, dt)
          .Text(3, tag)
          .Text(4, text)
          .Run();
    });
  }
  std::vector<Json> ReadLog(const std::string& uid) override {
    Reading("l", uid);
    auto r = c_->Q("SELECT entry FROM account_log WHERE uid = ?1 ORDER BY id");
    r.Text(1, uid);
    std::vector<Json> out;
    while (r.Step()) out.push_back(Json::parse(r.ColText(0)));
    return out;
  }
  void AppendLedger(const std::vector<LedgerRow>& rows) override {
    if (rows.empty()) return;
    // One statement for up to four rows (a request changes few counts), inside the commit.
    Writing("g", rows.front().uid, [rows](SqliteStore::Connection& c) {
      static const std::array<std::string, 4> sql = [] {
        std::array<std::string, 4> out;
        std::string values;
        for (int n = 0; n < 4; ++n) {
          const int p = n * 8;
          if (n > 0) values += ", ";
          values += "(?" + std::to_string(p + 1);
          for (int k = 2; k <= 8; ++k) values += ", ?" + std::to_string(p + k);
          values += ")";
          out[n] = "INSERT INTO ledger (uid, request_id, tag, count_key, item, change, balance, server_ms) VALUES " +
                   values;
        }
        return out;
      }();
      for (std::size_t first = 0; first < rows.size(); first += 4) {
        const std::size_t n = std::min<std::size_t>(4, rows.size() - first);
        auto q = c.Q(sql[n - 1].c_str());
        for (std::size_t i = 0; i < n; ++i) {
          const LedgerRow& r = rows[first + i];
          const int p = static_cast<int>(i) * 8;
          q.Text(p + 1, r.uid)
              .Text(p + 2, r.request_id)
              .Text(p + 3, r.tag)
              .Text(p + 4, r.key)
              .Int(p + 5, r.item)
              .Int(p + 6, r.change)
              .Int(p + 7, r.balance)
              .Int(p + 8, r.server_ms);
        }
        q.Run();
      }
    });
  }
  std::vector<LedgerRow> ReadLedger(const std::string& uid) override {
    Reading("g", uid);
    auto r = c_->Q(
        "SELECT request_id, tag, count_key, item, change, balance, server_ms FROM ledger WHERE uid = ?1 "
        "ORDER BY id");
    r.Text(1, uid);
    std::vector<LedgerRow> out;
    while (r.Step()) {
      out.push_back({uid, r.ColText(0), r.ColText(1), r.ColText(2), r.ColInt(3), r.ColInt(4), r.ColInt(5),
                     r.ColInt(6)});
    }
    return out;
  }
  std::vector<std::string> ListAccounts() override {
    // Any account may be added meanwhile; a list is a snapshot for the checking command.
    auto r = c_->Q("SELECT uid FROM accounts ORDER BY uid");
    std::vector<std::string> out;
    while (r.Step()) out.push_back(r.ColText(0));
    return out;
  }
  bool RecordPurchase(const std::string& uid, const std::string& product, const std::string& transaction_id,
                      std::int64_t purchase_dt, const std::string& payload) override {
    Reading("p", uid);
    if (!transaction_id.empty()) {
      auto r = c_->Q("SELECT 1 FROM account_purchases WHERE uid = ?1 AND transaction_id = ?2");
      if (r.Text(1, uid).Text(2, transaction_id).Step()) return false;
    }
    Writing("p", uid, [uid, product, transaction_id, purchase_dt, payload](SqliteStore::Connection& c) {
      c.Q("INSERT INTO account_purchases (uid, product, transaction_id, purchase_dt, payload) "
          "VALUES (?1, ?2, ?3, ?4, ?5)")
          .Text(1, uid)
          .Text(2, product)
          .Text(3, transaction_id)
          .Int(4, purchase_dt)
          .Text(5, payload)
          .Run();
    });
    return true;
  }
  int CountPurchases(const std::string& uid, const std::string& product) override {
    Reading("p", uid);
    auto r = c_->Q("SELECT COUNT(*) FROM account_purchases WHERE uid = ?1 AND product = ?2");
    return r.Text(1, uid).Text(2, product).Step() ? static_cast<int>(r.ColInt(0)) : 0;
  }
  bool OwnsPurchase(const std::string& uid, const std::string& product, const std::string& transaction_id) override {
    if (transaction_id.empty()) return false;
    Reading("p", uid);
    auto r = c_->Q("SELECT 1 FROM account_purchases WHERE uid = ?1 AND product = ?2 AND transaction_id = ?3");
    return r.Text(1, uid).Text(2, product).Text(3, transaction_id).Step();
  }
  bool UseProof(const std::string& source, const std::string& proof_id, const std::string& uid,
                std::int64_t dt) override {
    const std::string key = source + '\n' + proof_id;
    Reading("x", key);
    {
      auto r = c_->Q("SELECT 1 FROM used_proofs WHERE source = ?1 AND proof_id = ?2");
      if (r.Text(1, source).Text(2, proof_id).Step()) return false;
    }
    Writing("x", key, [source, proof_id, uid, dt](SqliteStore::Connection& c) {
      c.Q("INSERT INTO used_proofs (source, proof_id, uid, dt) VALUES (?1, ?2, ?3, ?4)")
          .Text(1, source)
          .Text(2, proof_id)
          .Text(3, uid)
          .Int(4, dt)
          .Run();
    });
    return true;
  }

  bool AddOfferwallEntry(const std::string& entry_id, const std::string& uid, const std::string& network,
                         std::int64_t amount, std::int64_t dt) override {
    Reading("o", uid);
    {
      auto r = c_->Q("SELECT 1 FROM offerwall WHERE entry_id = ?1");
      if (r.Text(1, entry_id).Step()) return false;
    }
    Writing("o", uid, [entry_id, uid, network, amount, dt](SqliteStore::Connection& c) {
      c.Q("INSERT OR IGNORE INTO offerwall (entry_id, uid, network, amount, dt) VALUES (?1, ?2, ?3, ?4, ?5)")
          .Text(1, entry_id)
          .Text(2, uid)
          .Text(3, network)
          .Int(4, amount)
          .Int(5, dt)
          .Run();
    });
    return true;
  }

  std::int64_t OfferwallHeld(const std::string& uid) override {
    Reading("o", uid);
    auto r = c_->Q("SELECT COALESCE(SUM(amount), 0) FROM offerwall WHERE uid = ?1");
    return r.Text(1, uid).Step() ? r.ColInt(0) : 0;
  }

  std::optional<std::string> FindAnswer(const std::string& uid, const std::string& request_id) override {
    Reading("r", uid);
    auto r = c_->Q("SELECT answer FROM request_answers WHERE uid = ?1 AND request_id = ?2");
    if (!r.Text(1, uid).Text(2, request_id).Step()) return std::nullopt;
    return r.ColText(0);
  }
  void KeepAnswer(const std::string& uid, const std::string& request_id, const std::string& answer,
                  int window) override {
    Reading("r", uid);
    // The number is taken now, outside the commit; a change of the account's answers meanwhile
    // runs the work again.
    std::int64_t seq = 1;
    {
      auto last = c_->Q("SELECT COALESCE(MAX(seq), 0) FROM request_answers WHERE uid = ?1");
      if (last.Text(1, uid).Step()) seq = last.ColInt(0) + 1;
    }
    const std::int64_t slots = std::max(1, window);
    Writing("r", uid, [uid, request_id, answer, seq, slots](SqliteStore::Connection& c) {
      c.Q("INSERT INTO request_answers (uid, slot, request_id, seq, answer) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT (uid, slot) DO UPDATE SET request_id = excluded.request_id, seq = excluded.seq, "
          "answer = excluded.answer")
          .Text(1, uid)
          .Int(2, seq % slots)
          .Text(3, request_id)
          .Int(4, seq)
          .Text(5, answer)
          .Run();
      // Slots of a wider window kept before go once a round.
      if (seq % slots == 0)
        c.Q("DELETE FROM request_answers WHERE uid = ?1 AND slot >= ?2").Text(1, uid).Int(2, slots).Run();
    });
  }

  std::optional<IdentityUser> LoadUser(const std::string& uid) override {
    Reading("u", uid);
    IdentityUser u;
    {
      auto r = c_->Q("SELECT created_ms, last_login_ms FROM users WHERE uid = ?1");
      if (!r.Text(1, uid).Step()) return std::nullopt;
      u.uid = uid;
      u.created_ms = r.ColInt(0);
      u.last_login_ms = r.ColInt(1);
    }
    auto links = c_->Q(
        "SELECT provider, federated_id, email, display_name FROM provider_links WHERE uid = ?1 "
        "ORDER BY provider");
    links.Text(1, uid);
    while (links.Step())
      u.links.push_back({links.ColText(0), links.ColText(1), links.ColText(2), links.ColText(3)});
    return u;
  }
  void CreateUser(const std::string& uid, std::int64_t now_ms) override {
    Writing("u", uid, [uid, now_ms](SqliteStore::Connection& c) {
      c.Q("INSERT INTO users (uid, created_ms, last_login_ms) VALUES (?1, ?2, ?2)")
          .Text(1, uid)
          .Int(2, now_ms)
          .Run();
    });
  }
  void TouchUser(const std::string& uid, std::int64_t now_ms) override {
    Writing("u", uid, [uid, now_ms](SqliteStore::Connection& c) {
      c.Q("UPDATE users SET last_login_ms = ?2 WHERE uid = ?1").Text(1, uid).Int(2, now_ms).Run();
    });
  }
  std::optional<std::string> FindLink(const std::string& provider, const std::string& federated_id) override {
    Reading("k", provider + '\0' + federated_id);
    auto r = c_->Q("SELECT uid FROM provider_links WHERE provider = ?1 AND federated_id = ?2");
    if (!r.Text(1, provider).Text(2, federated_id).Step()) return std::nullopt;
    return r.ColText(0);
  }
  void AddLink(const std::string& uid, const ProviderLink& link) override {
    // The user's list of links changes too.
    Mark(Slot("u", uid));
    Writing("k", link.provider + '\0' + link.federated_id, [uid, link](SqliteStore::Connection& c) {
      c.Q("INSERT INTO provider_links (provider, federated_id, uid, email, display_name) VALUES (?1, ?2, "
          "?3, "
          "?4, ?5)")
          .Text(1, link.provider)
          .Text(2, link.federated_id)
          .Text(3, uid)
          .Text(4, link.email)
          .Text(5, link.display_name)
          .Run();
    });
  }
  void PutRefreshToken(const std::string& token_hash, const std::string& uid, const std::string& provider,
                       std::int64_t now_ms) override {
    Writing("r", token_hash, [token_hash, uid, provider, now_ms](SqliteStore::Connection& c) {
      c.Q("INSERT INTO refresh_tokens (token_hash, uid, provider, created_ms) VALUES (?1, ?2, ?3, ?4)")
          .Text(1, token_hash)
          .Text(2, uid)
          .Text(3, provider)
          .Int(4, now_ms)
          .Run();
    });
  }
  std::optional<RefreshGrant> FindRefreshToken(const std::string& token_hash) override {
    Reading("r", token_hash);
    auto r = c_->Q("SELECT uid, provider, created_ms FROM refresh_tokens WHERE token_hash = ?1");
    if (!r.Text(1, token_hash).Step()) return std::nullopt;
    return RefreshGrant{r.ColText(0), r.ColText(1), r.ColInt(2)};
  }
  std::optional<std::string> GetSetting(const std::string& name) override {
    Reading("s", name);
    auto r = c_->Q("SELECT value FROM settings WHERE name = ?1");
    if (!r.Text(1, name).Step()) return std::nullopt;
    return r.ColText(0);
  }
  void PutSetting(const std::string& name, const std::string& value) override {
    Writing("s", name, [name, value](SqliteStore::Connection& c) {
      c.Q("INSERT INTO settings (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = "
          "excluded.value")
          .Text(1, name)
          .Text(2, value)
          .Run();
    });
  }

 private:
  static std::size_t Slot(std::string_view kind, const std::string& key) {
    return (std::hash<std::string_view>()(key) * 31 + static_cast<unsigned char>(kind[0])) % kVersionSlots;
  }

  // Before a row is read: which count its slot had. A row this transaction wrote is read back
  // from the database itself, inside the locks.
  void Reading(std::string_view kind, const std::string& key) {
    const auto slot = Slot(kind, key);
    if (locked_) {
      // A write queued by another, not yet stored, would be missed.
      if (!written_.contains(slot) && commits_.InFlight(slot)) throw Conflict{};
      return;
    }
    if (written_.contains(slot)) return Lock();
    if (reads_.empty()) epoch_ = commits_.epoch.load(std::memory_order_acquire);
    reads_.try_emplace(slot, commits_.versions[slot].load(std::memory_order_acquire));
  }
  void Writing(std::string_view kind, const std::string& key, SqliteStore::Commits::Write write) {
    Mark(Slot(kind, key));
    if (locked_) {
      write(*c_);
    } else {
      pending_.push_back(std::move(write));
    }
  }
  void Mark(std::size_t slot) {
    if (locked_ && !written_.contains(slot)) commits_.Announce({slot});
    written_.insert(slot);
  }

  // Runs the rest of the work inside one SQLite transaction of its own, holding both locks, so
  // no other commit is checked or stored meanwhile: what was read must be unchanged; then the
  // writes so far go in.
  void Lock() {
    sql_lock_ = std::unique_lock(commits_.sql);
    commit_lock_ = std::unique_lock(commits_.mutex);
    if (!commits_.Unchanged(reads_, epoch_)) {
      commit_lock_.unlock();
      sql_lock_.unlock();
      throw Conflict{};
    }
    commits_.Announce(written_);
    locked_ = true;
    c_ = &commits_.writer();
    c_->Exec("BEGIN IMMEDIATE");
    begun_ = true;
    if (commits_.ChangedElsewhere() && !reads_.empty()) {
      Abandon();
      throw Conflict{};
    }
    for (auto& write : pending_) write(*c_);
    pending_.clear();
  }
  void Release() {
    if (!locked_) return;
    locked_ = false;
    commits_.Settle(written_);
    commit_lock_.unlock();
    sql_lock_.unlock();
  }

  // The pool's connection, or once locked the batches' own, so that what it commits is this
  // process's and no other transaction takes it for another process's change.
  SqliteStore::Connection* c_;
  SqliteStore::Commits& commits_;
  std::unique_lock<std::mutex> sql_lock_;
  std::unique_lock<std::mutex> commit_lock_;
  std::uint64_t epoch_ = 0;
  bool locked_ = false;
  bool begun_ = false;
  std::unordered_map<std::size_t, std::uint64_t> reads_;
  std::unordered_set<std::size_t> written_;
  std::vector<SqliteStore::Commits::Write> pending_;
};

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, Sync sync, std::chrono::seconds copy_every)
    : file_(file), sync_(sync) {
  CheckDatabaseFile(file_, Migrations());
  auto first = std::make_unique<Connection>(file_, sync_);
  // The file holds the signing keys: its owner alone may read it (the journal files follow).
  std::error_code ec;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  Migrate(*first);
  idle_.push_back(std::move(first));
  commits_ = std::make_unique<Commits>(file_, sync_);
  checkpointer_ = std::make_unique<Checkpointer>(file_, sync_, commits_->sql);
  commits_->after_batch = [this] {
    if (!checkpointer_->RestartDue()) return;
    std::lock_guard hold(commits_->sql);
    checkpointer_->Restart();
  };
  for (auto& c : idle_) Watch(*c);
  Watch(commits_->writer());
  if (copy_every.count() > 0) copies_ = std::make_unique<LastGoodCopies>(file_, copy_every);
}

SqliteStore::~SqliteStore() = default;

int SqliteStore::LatestSchemaVersion() { return static_cast<int>(Migrations().size()); }

std::unique_ptr<SqliteStore::Connection> SqliteStore::Acquire() {
  {
    std::lock_guard lock(pool_mutex_);
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  auto c = std::make_unique<Connection>(file_, sync_);
  Watch(*c);
  return c;
}

void SqliteStore::Watch(Connection& c) {
  sqlite3_wal_hook(
      c.db(),
      [](void* self, sqlite3* db, const char*, int frames) {
        auto& store = *static_cast<SqliteStore*>(self);
        auto& checkpointer = *store.checkpointer_;
        // The log is long and copied but for what came in lately, or commits outran the
        // checkpointer (a slow disk, a busy machine): it starts over with the commits held back.
        if (!checkpointer.RestartDue() && frames < Checkpointer::kLimitFrames) {
          checkpointer.Committed(frames);
        } else if (db == store.commits_->writer().db()) {
          // A batch: its leader does it once the batch has its answers.
          checkpointer.MarkRestartDue();
        } else {
          // A commit of its own, which holds the others back: it waits for it itself.
          checkpointer.Restart();
        }
        return SQLITE_OK;
      },
      this);
}

void SqliteStore::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(pool_mutex_);
  idle_.push_back(std::move(connection));
}

int SqliteStore::schemaVersion() {
  auto c = Acquire();
  int version = 0;
  {
    auto r = c->Q("PRAGMA user_version");
    r.Step();
    version = static_cast<int>(r.ColInt(0));
  }
  Release(std::move(c));
  return version;
}

void SqliteStore::Migrate(Connection& c) {
  int current = 0;
  {
    auto r = c.Q("PRAGMA user_version");
    r.Step();
    current = static_cast<int>(r.ColInt(0));
  }
  const auto& steps = Migrations();
  if (current > static_cast<int>(steps.size())) {
    throw std::runtime_error("the database was written by a newer server (schema " + std::to_string(current) +
                             ")");
  }
  for (int v = current; v < static_cast<int>(steps.size()); ++v) {
    c.Exec("BEGIN IMMEDIATE");
    try {
      c.Exec(steps[static_cast<std::size_t>(v)]);
      // The version is a number we compose, never outside input.
      c.Exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
      c.Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

bool SqliteStore::Transact(const std::function<bool(Transaction&)>& work) {
  for (int attempt = 0;; ++attempt) {
    auto c = Acquire();
    struct Return {
      SqliteStore& store;
      std::unique_ptr<Connection>& c;
      ~Return() { store.Release(std::move(c)); }
    } give_back{*this, c};
    try {
      SqliteTransaction t(*c, *commits_, attempt >= kOptimisticAttempts);
      if (!work(t)) return false;
      t.Commit();
      return true;
    } catch (const Conflict&) {
      // Run again on what is there now.
    }
  }
}

}  // namespace backend
