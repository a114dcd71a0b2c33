#pragma once
// The last good copy of an SQLite file, kept beside it as "<file>.last-good" through SQLite's
// online backup (readers and writers carry on meanwhile): made into a file of its own, checked,
// then moved over the older copy, so a copy is always whole. When the file is damaged, the copy
// can take its place; the damaged file is kept as "<file>.damaged".

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace backend {

std::filesystem::path LastGoodPath(const std::filesystem::path& file);
std::filesystem::path DamagedPath(const std::filesystem::path& file);
// When the last good copy was made (epoch milliseconds), or none when there is none.
std::optional<std::int64_t> LastGoodTime(const std::filesystem::path& file);

// Copies `file` to its last good copy now. False with `error` set when it could not.
bool CopyLastGood(const std::filesystem::path& file, std::string& error);

// Moves the damaged file (with its log) aside and puts a copy of the last good one in its place.
// Throws std::runtime_error when there is no copy or it cannot be put there.
void RestoreLastGood(const std::filesystem::path& file);
// Moves the damaged file (with its log) aside, so the store starts afresh. Throws when it cannot.
void SetAsideDamagedDatabase(const std::filesystem::path& file);

// Keeps the copy: once as it is made (the file has just passed its check), then on a timer while
// the file changes, and once more when it ends.
class LastGoodCopies {
 public:
  LastGoodCopies(std::filesystem::path file, std::chrono::seconds every);
  ~LastGoodCopies();
  LastGoodCopies(const LastGoodCopies&) = delete;
  LastGoodCopies& operator=(const LastGoodCopies&) = delete;

 private:
  void Loop();
  void CopyIfChanged();

  std::filesystem::path file_;
  std::chrono::seconds every_;
  sqlite3* watch_ = nullptr;  // whose data version tells of other connections' commits
  std::optional<std::int64_t> copied_version_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace backend
