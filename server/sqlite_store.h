#pragma once
// The SQLite store: one database file in WAL mode, one transaction per request, prepared
// statements only, and a versioned schema that is migrated forward when the file is opened.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class SqliteStore final : public Store {
 public:
  enum class Sync { kNormal, kFull };
  // Opens (or creates) the file and migrates it; throws std::runtime_error when it cannot.
  // kNormal survives a killed process; kFull also a lost machine, at the price of a disk flush
  // per request.
  explicit SqliteStore(const std::filesystem::path& file, Sync sync = Sync::kNormal);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool Transact(const std::function<bool(Transaction&)>& work) override;

  [[nodiscard]] int schemaVersion();
  static int LatestSchemaVersion();

  // A prepared statement from the cache; reset and cleared for binding.
  sqlite3_stmt* Prepare(const char* sql);
  void Exec(const char* sql);
  [[nodiscard]] sqlite3* db() const { return db_; }

 private:
  void Migrate();

  sqlite3* db_ = nullptr;
  std::mutex mutex_;  // one writer at a time; SQLite serialises writers anyway
  std::map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace backend
