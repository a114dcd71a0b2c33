#pragma once
// The PostgreSQL store, through libpq: for any number of veridane-server instances over one
// database. Each transaction runs on a connection of its own from a pool, at READ COMMITTED with
// row locks: loading an account locks its row until the commit, so two instances never both
// update one account from the same old copy, and the session stamp one of them set is the stamp
// the other checks. A row the work found missing and then writes is inserted plainly, so a
// concurrent insert by another instance fails it (unique violation) instead of being overwritten;
// that, a serialization failure (SQLSTATE 40001) and a deadlock run the work again, a bounded
// number of times. Only SQL that PostgreSQL-compatible distributed databases also accept is used
// (no advisory locks, no extensions, no server-side functions), so where such a database runs
// every transaction at SERIALIZABLE the same retries apply.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store.h"

namespace backend {

class PostgresStore final : public Store {
 public:
  // Connects to `url` (postgresql://USER@HOST:PORT/DB?...) and creates or migrates the schema;
  // throws std::runtime_error when it cannot. Several instances may start at once.
  explicit PostgresStore(std::string url);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  bool Transact(const std::function<bool(Transaction&)>& work) override;

  [[nodiscard]] int schemaVersion();
  static int LatestSchemaVersion();
  // How often the work runs at most before the transaction is given up as failed.
  static constexpr int kAttempts = 12;

  class Connection;

 private:
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);
  void Migrate();

  std::string url_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace backend
