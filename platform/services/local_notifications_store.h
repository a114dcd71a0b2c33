#pragma once
// The desktop's local notifications: scheduled notifications are kept in a file in the data folder
// (so they outlive the run that scheduled them), cancelled by id, and shown when due through the
// desktop's notifier program when one is on the PATH. The notifier is started directly with the
// title and text as its arguments, never through a shell. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LocalNotification {
  std::int32_t id = 0;
  std::string title;
  std::string text;
  std::int64_t fire_at = 0;  // epoch seconds
};

class LocalNotificationStore {
 public:
  using Clock = std::function<std::int64_t()>;  // epoch seconds

  // An empty `file` means the data folder's "local_notifications.json", resolved at each use. An
  // empty `notifier` shows nothing (the notifications are still kept and delivered in the list).
  explicit LocalNotificationStore(std::filesystem::path file = {}, std::string notifier = "notify-send",
                                  Clock clock = {});
  ~LocalNotificationStore();
  LocalNotificationStore(const LocalNotificationStore&) = delete;
  LocalNotificationStore& operator=(const LocalNotificationStore&) = delete;

  // Replaces any notification with the same id. A negative delay counts as 0.
  void Schedule(std::int32_t id, const std::string& title, const std::string& text,
                std::int64_t delaySeconds);
  // True when a notification with that id was waiting.
  bool Cancel(std::int32_t id);
  [[nodiscard]] std::vector<LocalNotification> Pending() const;
  [[nodiscard]] std::optional<LocalNotification> Find(std::int32_t id) const;

  // Takes every notification whose time has come out of the file, shows each through the notifier
  // and returns them in firing order.
  std::vector<LocalNotification> DeliverDue();

  [[nodiscard]] std::filesystem::path file() const;
  // The notifier program's full path, or none when it is not installed.
  [[nodiscard]] std::optional<std::filesystem::path> NotifierPath() const;

 private:
  std::vector<LocalNotification> Load() const;
  void Save(const std::vector<LocalNotification>& list) const;
  void Show(const LocalNotification& n);
  void Reap(bool wait);

  std::filesystem::path file_;
  std::string notifier_;
  Clock clock_;
  std::vector<int> children_;
};

}  // namespace engine
