#pragma once
// An audit of the stored log: an entry stored twice for one account means a request was applied
// twice (a retry not recognised as one). For tests and operators: veridane-server --check-log.

#include <filesystem>
#include <string>
#include <vector>

namespace backend {

struct RepeatedLogEntry {
  std::string uid;
  std::string entry;  // the entry as stored
  int times = 0;
};

// Every entry that one account's log holds more than once. Throws std::runtime_error when the
// SQLite file cannot be read.
std::vector<RepeatedLogEntry> FindRepeatedLogEntries(const std::filesystem::path& db);

}  // namespace backend
