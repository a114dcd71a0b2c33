/*
 * Copies a text in one pass, swapping numbered slots for their arguments; inserted text is not
 * scanned again.
 */
#include "client/core/text_format.h"

#include <vector>

namespace Vantor {

std::string FormatText(std::string pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      std::size_t j = i + 1;
      std::size_t slot = 0;
      // Reads at most three digits, so {1234} stops before the 4, finds no closing brace there and
      // is copied unchanged.
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i < 4) {
        slot = slot * 10 + static_cast<std::size_t>(pattern[j] - '0');
        ++j;
      }
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && slot < values.size()) {
        out += values[slot];
        i = j;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace Vantor
