#pragma once
// The debug log: free-text diagnostics on stderr (and a file when one is set). Tests read the
// counts to check that something was reported.

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { kDebug, kInfo, kWarning, kError };

void LogWrite(LogLevel level, std::string_view message);
void SetLogLevel(LogLevel level);
void SetLogFile(const std::string& path);

// Counts of warnings and errors written since the last reset.
int LogWarningCount();
int LogErrorCount();
const std::string& LastLogMessage();
void ResetLogCounts();

template <class... A>
void LogDebug(fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::kDebug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogInfo(fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::kInfo, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogWarning(fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::kWarning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogError(fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::kError, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine
