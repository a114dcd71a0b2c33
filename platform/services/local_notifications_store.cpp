/*
 * Keeps scheduled notifications in a JSON file and hands over those that are due. The file holds
 * the list between calls: each operation reads it whole, and a change writes it back whole.
 * Nothing fires by itself, as no timer runs here; time only counts when DeliverDue is called. Each
 * notification shown starts a notifier process, whose pid is kept until Reap collects it.
 */
#include "platform/services/local_notifications_store.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

extern char** environ;  // NOLINT: POSIX gives the environment only this way

namespace engine {

LocalNotificationStore::LocalNotificationStore(std::filesystem::path file, std::string notifier, Clock clock)
    : file_(std::move(file)), notifier_(std::move(notifier)), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
}

// Blocks until the notifiers still running have ended, so their exit statuses are collected.
LocalNotificationStore::~LocalNotificationStore() { Reap(true); }

std::filesystem::path LocalNotificationStore::file() const {
  return file_.empty() ? Folders::persistentData() / "local_notifications.json" : file_;
}

std::vector<LocalNotification> LocalNotificationStore::Load() const {
  std::vector<LocalNotification> list;
  const auto text = ReadWholeFile(file());
  if (!text) return list;
  // With exceptions off, broken JSON parses to a discarded value, which is no array and so ends in
  // the same warning as a wrong document.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_array()) {
    LogWarning("local notifications: {} is no list; starting empty", file().string());
    return list;
  }
  for (const auto& item : doc) {
    if (!item.is_object()) continue;
    LocalNotification n;
    n.id = item.value("id", 0);
    n.title = item.value("title", "");
    n.text = item.value("text", "");
    n.fire_at = item.value("fire_at", std::int64_t{0});
    list.push_back(std::move(n));
  }
  return list;
}

void LocalNotificationStore::Save(const std::vector<LocalNotification>& list) const {
  nlohmann::json doc = nlohmann::json::array();
  for (const auto& n : list)
    doc.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"fire_at", n.fire_at}});
  std::error_code ec;
  std::filesystem::create_directories(file().parent_path(), ec);
  // The replace handler turns invalid UTF-8 in a title or text into U+FFFD; by default dump would
  // throw.
  if (!WriteFileAtomically(file(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))) {
    LogError("local notifications: could not write {}", file().string());
  }
}

void LocalNotificationStore::Schedule(std::int32_t id, const std::string& title, const std::string& text,
                                      std::int64_t delaySeconds) {
  auto list = Load();
  std::erase_if(list, [id](const LocalNotification& n) { return n.id == id; });
  // With the clock at 1000, a delay of 60 gives 1060 and a delay of -5 gives 1000, due at the next
  // DeliverDue.
  list.push_back({id, title, text, clock_() + std::max<std::int64_t>(0, delaySeconds)});
  Save(list);
}

bool LocalNotificationStore::Cancel(std::int32_t id) {
  auto list = Load();
  const auto removed = std::erase_if(list, [id](const LocalNotification& n) { return n.id == id; });
  if (removed > 0) Save(list);
  return removed > 0;
}

std::vector<LocalNotification> LocalNotificationStore::Pending() const { return Load(); }

std::optional<LocalNotification> LocalNotificationStore::Find(std::int32_t id) const {
  for (auto& n : Load()) {
    if (n.id == id) return n;
  }
  return std::nullopt;
}

std::vector<LocalNotification> LocalNotificationStore::DeliverDue() {
  Reap(false);
  auto list = Load();
  const std::int64_t now = clock_();
  std::vector<LocalNotification> due;
  // A time equal to now counts as due: at 100, entries for 90 and 100 are taken and 101 stays.
  std::erase_if(list, [&](const LocalNotification& n) {
    if (n.fire_at > now) return false;
    due.push_back(n);
    return true;
  });
  if (due.empty()) return due;
  // Saving comes before showing, so a run that ends midway has already taken the entries out of
  // the file and the next one does not repeat them.
  Save(list);
  std::stable_sort(due.begin(), due.end(), [](const LocalNotification& a, const LocalNotification& b) {
    return a.fire_at < b.fire_at;
  });
  for (const auto& n : due) Show(n);
  return due;
}

std::optional<std::filesystem::path> LocalNotificationStore::NotifierPath() const {
  if (notifier_.empty()) return std::nullopt;
  // A slash means a path, taken as given; a bare name is looked up along PATH, where the first
  // regular file wins and empty entries are skipped.
  if (notifier_.find('/') != std::string::npos) {
    if (std::filesystem::exists(notifier_)) return std::filesystem::path(notifier_);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) {
      std::filesystem::path candidate = std::filesystem::path(dir) / notifier_;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    if (colon == std::string_view::npos) break;
    dirs = dirs.substr(colon + 1);
  }
  return std::nullopt;
}

void LocalNotificationStore::Show(const LocalNotification& n) {
  const auto program = NotifierPath();
  if (!program) {
    LogInfo("local notification {} due: {}", n.id, n.title);
    return;
  }
  // posix_spawn takes an array of non-const char pointers, so each argument needs a mutable copy
  // that lives until the call returns.
  std::string exe = program->string();
  std::string title = n.title;
  std::string text = n.text;
  std::string separator = "--";  // the texts are never read as options
  char* argv[] = {exe.data(), separator.data(), title.data(), text.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) == 0) {
    children_.push_back(pid);
  } else {
    LogWarning("local notification {}: the notifier could not be started", n.id);
  }
}

void LocalNotificationStore::Reap(bool wait) {
  std::erase_if(children_, [wait](int pid) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, so its pid stays; the pid itself or -1
    // drops it from the list.
    return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
  });
}

}  // namespace engine
