#pragma once
// The desktop's analytics back-end: every event, with its service, user and parameters, appended
// as one JSON line to a file in the data folder ("analytics.jsonl" unless set), so a run can be
// read back event by event. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string service;  // "firebase" or "facebook"
  std::string name;
  std::optional<double> value;  // the sum value of an app event
  nlohmann::json params = nlohmann::json::object();
  std::string user;  // the analytics user id when set
  std::int64_t time_ms = 0;
};

class AnalyticsLog {
 public:
  using Clock = std::function<std::int64_t()>;  // epoch milliseconds

  // An empty `file` means the data folder's "analytics.jsonl", resolved at each write.
  explicit AnalyticsLog(std::filesystem::path file = {}, Clock clock = {});

  void SetUserId(std::string user) { user_ = std::move(user); }
  [[nodiscard]] const std::string& userId() const { return user_; }

  // False (and a log line) when the line could not be written.
  bool Append(const std::string& service, const std::string& name, std::optional<double> value = std::nullopt,
              const nlohmann::json& params = nlohmann::json::object());

  [[nodiscard]] std::filesystem::path file() const;
  // Every event of the file in order; lines that are no JSON object are skipped.
  [[nodiscard]] std::vector<AnalyticsEvent> ReadAll() const;

 private:
  std::filesystem::path file_;
  Clock clock_;
  std::string user_;
};

}  // namespace engine
