/*
 * Has SQLite group the account_log rows by account and entry text, and returns each group of more
 * than one row with its count. A failure is kept as text and thrown only after the statement and
 * the handle are closed, so no path leaks them.
 */
#include "server/log_audit.h"

#include <sqlite3.h>

#include <stdexcept>

namespace backend {

std::vector<RepeatedLogEntry> FindRepeatedLogEntries(const std::filesystem::path& db) {
  sqlite3* handle = nullptr;
  std::vector<RepeatedLogEntry> out;
  std::string error;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error =
        "cannot open " + db.string() + ": " + (handle != nullptr ? sqlite3_errmsg(handle) : "out of memory");
  } else {
    sqlite3_busy_timeout(handle, 5000);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            handle,
            "SELECT uid, entry, COUNT(*) FROM account_log GROUP BY uid, entry HAVING COUNT(*) > 1 "
            "ORDER BY uid, MIN(id)",
            -1, &s, nullptr) != SQLITE_OK) {
      error = "cannot read the log of " + db.string() + ": " + sqlite3_errmsg(handle);
    } else {
      int rc = 0;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_int(s, 2)});
      }
      if (rc != SQLITE_DONE) error = "cannot read the log of " + db.string() + ": " + sqlite3_errmsg(handle);
    }
    sqlite3_finalize(s);
  }
  // A failed open usually still yields a handle, so it is closed on that path too; the message was
  // copied out before this.
  sqlite3_close(handle);
  if (!error.empty()) throw std::runtime_error(error);
  return out;
}

}  // namespace backend
