#pragma once
// The SQLite file checked before the store opens it: a damaged file is refused with a message that
// names it, and never started empty over (every account and key would be gone). A last good copy
// is kept beside it (sqlite_backup.h), from which it can be restored.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

class DatabaseRefused : public std::runtime_error {
 public:
  // Damaged: its bytes are not a whole database of ours. Unreadable: it could not be read now (an
  // I/O error, no access); it may read next time, so it is never set aside on that account.
  enum class Kind { kDamaged, kUnreadable };
  DatabaseRefused(Kind kind, std::filesystem::path file, const std::string& detail);

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] const std::string& detail() const { return detail_; }

 private:
  Kind kind_;
  std::filesystem::path file_;
  std::string detail_;
};

// Before the store opens `file`. A missing file is made as an empty database under another name
// and moved into place, so a file of no bytes is never one of ours. An existing one must read back
// whole (SQLite's quick check), and hold the tables and indexes its schema version had when
// `migrations` made them. Throws DatabaseRefused.
void CheckDatabaseFile(const std::filesystem::path& file, const std::vector<const char*>& migrations);

}  // namespace backend
