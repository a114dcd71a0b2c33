#pragma once
// The SQLite store: one database file in WAL mode, prepared statements only, and a versioned
// schema that is migrated forward when the file is opened.
//
// Transactions run side by side, each on a connection of its own: a transaction reads the latest
// committed rows and keeps its writes until it commits; the commit checks that nothing it read has
// changed since and queues the writes, and the writes of all commits queued meanwhile are stored
// together in one SQLite transaction. When something it read has changed, the work runs again. So
// one account's large data is read, parsed and written out without holding up any other account,
// and many commits share one write of the log. The log is copied into the file on a thread of its
// own.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/sqlite_backup.h"
#include "server/store.h"

namespace backend {

class SqliteStore final : public Store {
 public:
  enum class Sync { kNormal, kFull };
  // Opens (or creates) the file and migrates it; throws std::runtime_error when it cannot, and
  // DatabaseRefused (sqlite_health.h) when the file is damaged. kNormal survives a killed process;
  // kFull also a lost machine, at the price of a disk flush per request. A last good copy is kept
  // beside the file every `copy_every` while it changes, and at the end (0: none is kept).
  explicit SqliteStore(const std::filesystem::path& file, Sync sync = Sync::kNormal,
                       std::chrono::seconds copy_every = std::chrono::minutes(5));
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool Transact(const std::function<bool(Transaction&)>& work) override;

  [[nodiscard]] int schemaVersion();
  static int LatestSchemaVersion();

  class Connection;  // a database handle with its prepared statements
  class Commits;     // what commits share: their lock and the counts of what they changed
  class Checkpointer;

 private:
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);
  void Migrate(Connection& c);
  // Tells the checkpointer how long the log has grown after each commit on `c`.
  void Watch(Connection& c);

  std::filesystem::path file_;
  Sync sync_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::unique_ptr<Commits> commits_;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::unique_ptr<LastGoodCopies> copies_;
};

}  // namespace backend
