#include "server/postgres/open_store.h"

#include "server/postgres/postgres_store.h"

namespace backend {

std::unique_ptr<Store> OpenStore(const ServerConfig& config) {
  const auto db = config.db.string();
  if (IsDatabaseUrl(db)) return std::make_unique<PostgresStore>(db);
  return nullptr;
}

}  // namespace backend
