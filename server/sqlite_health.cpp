/*
 * Decides whether a database file may be used, and makes an empty one where none exists. The
 * checks run from cheap to deep: file type and size, SQLite's page check, the schema version, then
 * the tables and indexes against a schema built in memory from the same migration steps. Faults
 * found in the file are thrown as DatabaseRefused, marked as damaged or as unreadable for now; a
 * failed creation or a migration step that does not run is a plain runtime_error.
 */
#include "server/sqlite_health.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "platform/storage/atomic_file.h"

namespace backend {
namespace {

using Kind = DatabaseRefused::Kind;

// What SQLite's answer says of the file: its bytes are wrong, or it could not be read now.
Kind KindOf(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, or 0x30B,
  // and gives 0x0B, SQLITE_CORRUPT. Busy and I/O errors fall through to unreadable.
  const int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT
             ? Kind::kDamaged
             : Kind::kUnreadable;
}

// An open handle that closes itself.
class Db {
 public:
  Db(const std::filesystem::path& file, int flags) {
    rc_ = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc_ == SQLITE_OK) sqlite3_busy_timeout(db_, 5000);
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  [[nodiscard]] bool ok() const { return rc_ == SQLITE_OK; }
  [[nodiscard]] int rc() const { return rc_; }
  [[nodiscard]] sqlite3* get() const { return db_; }
  [[nodiscard]] std::string error() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }

 private:
  sqlite3* db_ = nullptr;
  int rc_ = SQLITE_OK;
};

// The rows of a query of text columns; false with `rc` set when it fails.
bool Rows(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>& out, int& rc) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return false;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const auto* p = sqlite3_column_text(s, i);
      row.emplace_back(p == nullptr ? "" : reinterpret_cast<const char*>(p));
    }
    out.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  // The loop also ends on an error partway, so rows may already be in `out` when this returns
  // false. `out` is never cleared here; callers that reuse it do so.
  if (rc != SQLITE_DONE) return false;
  rc = SQLITE_OK;
  return true;
}

// Tables and indexes by name, with the statement that made each.
using Schema = std::map<std::string, std::pair<std::string, std::string>>;
// The underscore is escaped because LIKE takes a bare one as any character. SQLite's internal
// tables and automatic indexes are left out; views and triggers are not compared.
constexpr const char* kSchemaQuery =
    "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE "
    "'sqlite\\_%' "
    "ESCAPE '\\'";

Schema SchemaOf(const std::vector<std::vector<std::string>>& rows) {
  Schema schema;
  for (const auto& row : rows) schema[row[0]] = {row[1], row[2]};
  return schema;
}

// What the first `version` steps make, in a database of no file.
Schema ReferenceSchema(const std::vector<const char*>& migrations, int version) {
  Db memory(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  for (int v = 0; v < version; ++v) {
    if (sqlite3_exec(memory.get(), migrations[static_cast<std::size_t>(v)], nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("schema step " + std::to_string(v + 1) + " does not run: " + memory.error());
  }
  std::vector<std::vector<std::string>> rows;
  int rc = 0;
  if (!Rows(memory.get(), kSchemaQuery, rows, rc))
    throw std::runtime_error("cannot read a schema: " + memory.error());
  return SchemaOf(rows);
}

// An empty database in WAL mode, made beside and moved into place whole.
void CreateEmpty(const std::filesystem::path& file) {
  std::filesystem::path fresh = file;
  fresh += ".new";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(fresh.string() + suffix, ec);
  {
    // The inner block closes the handle before the rename, so SQLite has folded its log into the
    // file by then. Setting WAL mode also writes the first page, so the result is not the 0 bytes
    // that CheckDatabaseFile refuses.
    Db db(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db.ok() ||
        sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot create " + file.string() + ": " + db.error());
  }
  // It will hold the signing keys: its owner alone may read it.
  std::filesystem::permissions(fresh,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  std::filesystem::rename(fresh, file, ec);
  if (ec) throw std::runtime_error("cannot create " + file.string() + ": " + ec.message());
  engine::SyncFolder(file.parent_path());
}

}  // namespace

DatabaseRefused::DatabaseRefused(Kind kind, std::filesystem::path file, const std::string& detail)
    : std::runtime_error(
          file.string() + (kind == Kind::kDamaged ? " is damaged (" : " cannot be read (") + detail +
          "); the server does not start over it" +
          (kind == Kind::kDamaged ? "; restore its last good copy, or move it away to start afresh" : "")),
      kind_(kind),
      file_(std::move(file)),
      detail_(detail) {}

void CheckDatabaseFile(const std::filesystem::path& file, const std::vector<const char*>& migrations) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    // Only a file that does not exist is created. Any other failure, such as a folder without
    // access, may hide real data and must not lead to an empty database.
    if (errno != ENOENT) throw DatabaseRefused(Kind::kUnreadable, file, std::strerror(errno));
    CreateEmpty(file);
    return;
  }
  if (!S_ISREG(st.st_mode))
    throw DatabaseRefused(Kind::kDamaged, file, "a folder or other thing, not a file");
  // SQLite itself would open a 0-byte file as a valid empty database, so the loss has to be caught
  // here.
  if (st.st_size == 0) throw DatabaseRefused(Kind::kDamaged, file, "it is empty: 0 bytes");

  Db db(file, SQLITE_OPEN_READWRITE);
  if (!db.ok()) throw DatabaseRefused(KindOf(db.rc()), file, db.error());
  std::vector<std::vector<std::string>> rows;
  int rc = 0;
  if (!Rows(db.get(), "PRAGMA quick_check", rows, rc)) throw DatabaseRefused(KindOf(rc), file, db.error());
  if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
    // quick_check answers one row "ok" or a row for each problem: three rows give the first one's
    // text and "(and 2 more)".
    std::string found = rows.empty() || rows[0].empty() ? "no answer" : rows[0][0];
    if (rows.size() > 1) found += " (and " + std::to_string(rows.size() - 1) + " more)";
    throw DatabaseRefused(Kind::kDamaged, file, "its pages do not read back whole: " + found);
  }

  rows.clear();
  if (!Rows(db.get(), "PRAGMA user_version", rows, rc) || rows.empty())
    throw DatabaseRefused(KindOf(rc), file, db.error());
  const int version = std::stoi(rows[0][0]);
  // A newer server's file is refused by the store, with its own message.
  if (version > static_cast<int>(migrations.size())) return;
  rows.clear();
  if (!Rows(db.get(), kSchemaQuery, rows, rc)) throw DatabaseRefused(KindOf(rc), file, db.error());
  const Schema found = SchemaOf(rows);
  // A file from CreateEmpty has version 0 and no tables, which passes; version 0 with tables
  // cannot come from the migration steps.
  if (version == 0 && !found.empty())
    throw DatabaseRefused(Kind::kDamaged, file, "its schema version is gone while it holds tables");
  // The comparison goes one way: each table and index the steps make must be there with the same
  // type and SQL, while extra ones in the file are accepted.
  for (const auto& [name, made] : ReferenceSchema(migrations, version)) {
    const auto it = found.find(name);
    if (it == found.end())
      throw DatabaseRefused(Kind::kDamaged, file, "its " + made.first + " " + name + " is missing");
    if (it->second != made)
      throw DatabaseRefused(
          Kind::kDamaged, file,
          "its " + made.first + " " + name + " is not as schema " + std::to_string(version) + " made it");
  }
}

}  // namespace backend
