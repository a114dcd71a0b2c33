/*
 * Copies a live SQLite database, checks the copy and renames it into place; restoring runs the
 * same way in the other direction. Both go through Backup, which writes under a fresh name, so the
 * real name changes hands only after the copy has passed quick_check. LastGoodCopies calls this
 * from its constructor, then its timer thread, then its destructor after the join. These never
 * overlap, so copied_version_ needs no lock and the mutex guards only the stop flag.
 */
#include "server/sqlite_backup.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace backend {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

void OwnerOnly(const std::filesystem::path& file) {
  // Copies hold the signing keys too.
  std::error_code ec;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
}

// The log here is SQLite's own: a journal left by an earlier try could be taken for part of a new
// database of the same name. Missing files are normal, so errors are dropped.
void RemoveWithLog(const std::filesystem::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(WithSuffix(file, suffix), ec);
}

std::string Message(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Copies `from` page by page into the new file `to` and checks what arrived.
bool Backup(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  bool ok = false;
  // Without SQLITE_OPEN_CREATE a missing source is an error, not a new empty database that would
  // then replace the good copy.
  if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = "cannot open " + from.string() + ": " + Message(source);
  } else if (sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
             SQLITE_OK) {
    error = "cannot create " + to.string() + ": " + Message(target);
  } else {
    sqlite3_busy_timeout(source, 5000);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr) {
      error = Message(target);
    } else {
      // All pages in one step: one read of one snapshot, however the writers go on.
      const int rc = sqlite3_backup_step(backup, -1);
      // Must come before the source is closed: sqlite3_close refuses a connection with an
      // unfinished backup and leaves it open.
      sqlite3_backup_finish(backup);
      // The source's read ends here, before the copy is checked.
      sqlite3_close(source);
      source = nullptr;
      if (rc != SQLITE_DONE) {
        error = std::string("the copy stopped: ") + sqlite3_errstr(rc);
      } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(target, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
          const auto* answer = sqlite3_column_text(check, 0);
          ok = answer != nullptr && std::string(reinterpret_cast<const char*>(answer)) == "ok";
          if (!ok) error = "the copy does not read back whole";
        } else {
          error = Message(target);
        }
        sqlite3_finalize(check);
      }
    }
  }
  sqlite3_close(target);
  sqlite3_close(source);
  return ok;
}

// Moves the file and its log to the damaged name; the shared-memory index is only rebuilt.
void MoveAside(const std::filesystem::path& file) {
  const auto aside = DamagedPath(file);
  std::error_code ec;
  // Clears what earlier damage left under this name, so one damaged file is kept at a time. It may
  // be a folder, since CheckDatabaseFile calls those damaged too.
  std::filesystem::remove_all(aside, ec);
  RemoveWithLog(aside);
  std::filesystem::rename(file, aside, ec);
  if (ec && std::filesystem::exists(std::filesystem::symlink_status(file)))
    throw std::runtime_error("cannot move " + file.string() + " aside: " + ec.message());
  // The log may hold commits not yet in the main file. SQLite looks for it under the database's
  // name plus -wal, so both are renamed alike.
  if (std::filesystem::exists(WithSuffix(file, "-wal"), ec))
    std::filesystem::rename(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"), ec);
  std::filesystem::remove(WithSuffix(file, "-shm"), ec);
  std::filesystem::remove(WithSuffix(file, "-journal"), ec);
  engine::SyncFolder(file.parent_path());
}

}  // namespace

std::filesystem::path LastGoodPath(const std::filesystem::path& file) {
  return WithSuffix(file, ".last-good");
}
std::filesystem::path DamagedPath(const std::filesystem::path& file) { return WithSuffix(file, ".damaged"); }

std::optional<std::int64_t> LastGoodTime(const std::filesystem::path& file) {
  std::error_code ec;
  const auto copy = LastGoodPath(file);
  if (!std::filesystem::is_regular_file(copy, ec)) return std::nullopt;
  const auto written = std::filesystem::last_write_time(copy, ec);
  if (ec) return std::nullopt;
  // The file clock may count from another epoch than 1970, so the time is converted to the system
  // clock first.
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

bool CopyLastGood(const std::filesystem::path& file, std::string& error) {
  const auto copy = LastGoodPath(file);
  // For store.db this is store.db.last-good.new, in the same folder, so the rename below replaces
  // the old copy in one step. A failure before that leaves the old copy untouched.
  const auto fresh = WithSuffix(copy, ".new");
  RemoveWithLog(fresh);
  if (!Backup(file, fresh, error)) {
    RemoveWithLog(fresh);
    return false;
  }
  OwnerOnly(fresh);
  std::error_code ec;
  std::filesystem::rename(fresh, copy, ec);
  if (ec) {
    error = "cannot replace " + copy.string() + ": " + ec.message();
    RemoveWithLog(fresh);
    return false;
  }
  engine::SyncFolder(file.parent_path());
  return true;
}

void RestoreLastGood(const std::filesystem::path& file) {
  const auto copy = LastGoodPath(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(copy, ec))
    throw std::runtime_error("no last good copy of " + file.string());
  // Into a file beside first: the copy stays for another time, and the file is never half there.
  const auto fresh = WithSuffix(file, ".restoring");
  RemoveWithLog(fresh);
  std::string error;
  if (!Backup(copy, fresh, error)) {
    RemoveWithLog(fresh);
    throw std::runtime_error("cannot restore " + file.string() + " from " + copy.string() + ": " + error);
  }
  OwnerOnly(fresh);
  // The damaged file leaves its place only now, with a checked replacement ready; a failure before
  // this leaves it where it was.
  MoveAside(file);
  std::filesystem::rename(fresh, file, ec);
  if (ec) throw std::runtime_error("cannot restore " + file.string() + ": " + ec.message());
  engine::SyncFolder(file.parent_path());
  engine::LogWarning("{} was damaged: restored from its last good copy; the damaged file is kept as {}",
                     file.string(), DamagedPath(file).string());
}

void SetAsideDamagedDatabase(const std::filesystem::path& file) {
  MoveAside(file);
  engine::LogWarning("{} was damaged: set aside as {}; starting afresh", file.string(),
                     DamagedPath(file).string());
}

// A file that cannot be opened is logged and leaves watch_ null and no thread running. The
// connection stays open for the object's life because data_version values compare only within one
// connection.
LastGoodCopies::LastGoodCopies(std::filesystem::path file, std::chrono::seconds every)
    : file_(std::move(file)), every_(every) {
  if (sqlite3_open_v2(file_.c_str(), &watch_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    engine::LogError("no last good copy of {} is kept: {}", file_.string(), Message(watch_));
    sqlite3_close(watch_);
    watch_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(watch_, 5000);
  // Before anything is served, so no request meets the copy's read.
  CopyIfChanged();
  thread_ = std::thread([this] { Loop(); });
}

LastGoodCopies::~LastGoodCopies() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (watch_ != nullptr) CopyIfChanged();
  sqlite3_close(watch_);
}

void LastGoodCopies::Loop() {
  std::unique_lock lock(mutex_);
  // wait_for gives false when the time runs out without a stop, the cue to copy. The lock is
  // released meanwhile so the destructor can set the flag; the flag is tested before the next
  // wait, so the loop then ends at once.
  while (!wake_.wait_for(lock, every_, [this] { return stop_; })) {
    lock.unlock();
    CopyIfChanged();
    lock.lock();
  }
}

// The version is read before the copy. If 4 is read and a commit makes it 5 before the copy
// starts, 4 is noted and the next round copies again: one copy too many, but no commit missed.
void LastGoodCopies::CopyIfChanged() {
  std::optional<std::int64_t> version;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(watch_, "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    version = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  if (version && version == copied_version_) return;
  std::string error;
  if (CopyLastGood(file_, error)) {
    // Noted on success only, so a failed copy is tried again next round even when nothing has
    // changed.
    copied_version_ = version;
  } else {
    engine::LogError("the last good copy of {} was not renewed: {}", file_.string(), error);
  }
}

}  // namespace backend
