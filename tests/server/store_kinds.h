#pragma once
// The two stores, for the cases that run against each: SQLite in a file, PostgreSQL in a database
// of its own on the run's shared server.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/postgres/local/local_cluster.h"
#include "server/postgres/postgres_store.h"
#include "server/sqlite_store.h"

namespace backend::testing {

enum class StoreKind { kSqlite, kPostgres };

inline std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::kSqlite ? "SQLite" : "PostgreSQL";
}

// The run's PostgreSQL server: the CTest fixture's, or one this process starts.
inline local_postgres::Cluster* SharedPostgres(std::string& skip) {
  return local_postgres::Shared(VT_POSTGRES_FIXTURE, skip);
}

// Where a store of `kind` keeps its data: a file in `dir`, or a new PostgreSQL database. Empty,
// with `skip` saying why, when PostgreSQL is not installed.
inline std::string NewStoreData(StoreKind kind, const std::filesystem::path& dir, std::string& skip) {
  if (kind == StoreKind::kSqlite) return (dir / "data.db").string();
  auto* cluster = SharedPostgres(skip);
  return cluster == nullptr ? std::string() : cluster->NewDatabase();
}

inline std::unique_ptr<Store> OpenStoreAt(StoreKind kind, const std::string& data) {
  if (kind == StoreKind::kSqlite) return std::make_unique<SqliteStore>(data);
  return std::make_unique<PostgresStore>(data);
}

}  // namespace backend::testing
