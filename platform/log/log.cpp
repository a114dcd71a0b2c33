/*
 * Writes diagnostics through one spdlog logger and counts warnings and errors, keeping the text of
 * the latest one. The shared state is a function-local static, built at first use. Writing,
 * setting the level, adding a file and resetting each take its mutex first.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::atomic<int> warnings{0};
  std::atomic<int> errors{0};
  std::string last;
};

LogState& State() {
  static LogState s;
  return s;
}

// Call with the state's mutex held: the first call creates the logger without taking a lock
// itself.
spdlog::logger& Logger() {
  auto& s = State();
  if (!s.logger) {
    s.logger = std::make_shared<spdlog::logger>("veridane", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s.logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
    s.logger->set_level(spdlog::level::info);
  }
  return *s.logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::kDebug: return spdlog::level::debug;
    case LogLevel::kInfo: return spdlog::level::info;
    case LogLevel::kWarning: return spdlog::level::warn;
    case LogLevel::kError: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void LogWrite(LogLevel level, std::string_view message) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Counted before the logger filters by level, so a warning still counts when the level is
  // kError.
  if (level == LogLevel::kWarning) ++s.warnings;
  if (level == LogLevel::kError) ++s.errors;
  if (level >= LogLevel::kWarning) s.last.assign(message);
  // Passed as an argument so that braces in the message are not read as format fields.
  Logger().log(ToSpd(level), "{}", message);
}

void SetLogLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  Logger().set_level(ToSpd(level));
}

void SetLogFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The false keeps an existing file's text and appends to it; stderr output continues alongside.
  Logger().sinks().push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
}

int LogWarningCount() { return State().warnings.load(); }
int LogErrorCount() { return State().errors.load(); }
const std::string& LastLogMessage() { return State().last; }

void ResetLogCounts() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.warnings = 0;
  s.errors = 0;
  s.last.clear();
}

}  // namespace engine
