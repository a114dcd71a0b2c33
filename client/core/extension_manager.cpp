/*
 * Formats whole numbers with thousands separators and edits slash-separated paths. The functions
 * keep no state and return new strings.
 */
#include "client/core/extension_manager.h"

#include <cctype>
#include <charconv>

namespace Vantor {

std::string ExtensionManager::ParseToCashFormat(long long number) {
  // Grouped from the magnitude so the smallest number keeps its sign without overflow.
  const bool negative = number < 0;
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the number of digits left is a multiple of three: for 1234567, before
    // i = 1 (6 left) and i = 4 (3 left).
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return negative ? "-" + out : out;
}

std::string ExtensionManager::ParseToCashFormat(std::string_view text) {
  long long v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // std::from_chars accepts no leading space or plus sign, and ptr != end catches trailing text,
  // so "+5", "12a" and numbers too large for long long come back unchanged.
  if (text.empty() || ec != std::errc() || ptr != end) return std::string(text);
  return ParseToCashFormat(v);
}

std::string ExtensionManager::AppendLastSlash(std::string_view text) {
  if (text.empty()) return {};
  std::string out(text);
  if (out.back() != '/') out += '/';
  return out;
}

std::string ExtensionManager::RemoveFirstSlash(std::string_view text) {
  // Only one slash is removed: "//a" becomes "/a".
  if (!text.empty() && text.front() == '/') text.remove_prefix(1);
  return std::string(text);
}

std::string ExtensionManager::LastOfSlashString(std::string_view text) {
  const auto slash = text.rfind('/');
  // Text without a slash is returned whole, while "a/b/" gives an empty string because nothing
  // follows its last slash.
  return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

std::string ExtensionManager::Append(std::string_view text, std::initializer_list<std::string_view> parts) {
  std::string out(text);
  for (std::string_view p : parts) out += p;
  return out;
}

}  // namespace Vantor
