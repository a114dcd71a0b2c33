#include "client/screens/casefile/casefile_text.h"

#include <charconv>

#include "client/core/text_manager.h"

namespace Vantor::CaseFileText {

std::string Bundle(int code) {
  return TextManager::HasInstance() ? TextManager::Instance().GetBundleText(code) : std::string();
}

std::string Format(std::string pattern, std::initializer_list<std::string> args) {
  int i = 0;
  for (const std::string& arg : args) {
    const std::string slot = "{" + std::to_string(i++) + "}";
    for (auto at = pattern.find(slot); at != std::string::npos; at = pattern.find(slot, at + arg.size())) {
      pattern.replace(at, slot.size(), arg);
    }
  }
  return pattern;
}

std::string Bundle(int code, std::initializer_list<std::string> args) { return Format(Bundle(code), args); }

int Number(const std::string& digits) {
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::string Digits(int value, int width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace Vantor::CaseFileText
