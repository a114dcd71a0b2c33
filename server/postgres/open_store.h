#pragma once
// The PostgreSQL store when the `db` setting names a database (postgresql://...).

#include <memory>

#include "server/config.h"
#include "server/store.h"

namespace backend {

// nullptr for a SQLite file, which the service opens itself. Throws std::runtime_error when the
// database cannot be reached or migrated.
std::unique_ptr<Store> OpenStore(const ServerConfig& config);

}  // namespace backend
