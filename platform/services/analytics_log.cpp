/*
 * Appends analytics events to a text file, one JSON object per line, and reads them back in the
 * order written. The file is opened anew for each call, so no handle is held between events.
 */
#include "platform/services/analytics_log.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/folders.h"

namespace engine {

AnalyticsLog::AnalyticsLog(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
  // An empty clock is replaced by the system time in milliseconds, so Append can call it without a
  // check.
  if (!clock_) {
    clock_ = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
}

std::filesystem::path AnalyticsLog::file() const {
  return file_.empty() ? Folders::persistentData() / "analytics.jsonl" : file_;
}

bool AnalyticsLog::Append(const std::string& service, const std::string& name, std::optional<double> value,
                          const nlohmann::json& params) {
  nlohmann::json line = {{"time", clock_()}, {"service", service}, {"name", name}};
  if (value) line["value"] = *value;
  // Empty params and an empty user are left out of the line; ReadAll then leaves those fields at
  // their defaults.
  if (!params.empty()) line["params"] = params;
  if (!user_.empty()) line["user"] = user_;
  const std::filesystem::path path = file();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // Indent -1 keeps the object on one line, and line breaks inside strings are escaped, so one
  // event stays one line. The replace handler substitutes invalid UTF-8 where dump would otherwise
  // throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed first, so that a failed write shows in the stream state tested next.
  out.flush();
  if (!out) {
    LogError("analytics: could not append event {} to {}", name, path.string());
    return false;
  }
  return true;
}

std::vector<AnalyticsEvent> AnalyticsLog::ReadAll() const {
  std::vector<AnalyticsEvent> events;
  std::ifstream in(file(), std::ios::binary);
  std::string text;
  while (std::getline(in, text)) {
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    // A blank or cut-off line does not parse to an object and is skipped, while the events around
    // it are still read.
    if (!line.is_object()) continue;
    AnalyticsEvent e;
    e.service = line.value("service", "");
    e.name = line.value("name", "");
    if (line.contains("value") && line["value"].is_number()) e.value = line["value"].get<double>();
    if (line.contains("params")) e.params = line["params"];
    e.user = line.value("user", "");
    e.time_ms = line.value("time", std::int64_t{0});
    events.push_back(std::move(e));
  }
  return events;
}

}  // namespace engine
