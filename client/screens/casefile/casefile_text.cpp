/*
 * Looks up and formats bundle texts, and converts between numbers and digit strings for building
 * text codes and sprite names.
 */
#include "client/screens/casefile/casefile_text.h"

#include <charconv>

#include "client/core/text_format.h"
#include "client/core/text_manager.h"

namespace Vantor::CaseFileText {

std::string Bundle(int code) {
  return TextManager::HasInstance() ? TextManager::Instance().GetBundleText(code) : std::string();
}

std::string Bundle(int code, std::initializer_list<std::string_view> args) {
  return FormatText(Bundle(code), args);
}

int Number(const std::string& digits) {
  int value = 0;
  // The whole string must be consumed: "62a", an empty string or an overflowing number gives 0.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::string Digits(int value, int width) {
  // The sign is not counted in the width: -3 at width 2 gives "-03".
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace Vantor::CaseFileText
