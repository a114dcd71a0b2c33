/*
 * Keeps one process-wide, mutable set of device facts and maps the locale variables to an English
 * language name.
 */
#include "platform/app/device.h"

#include <cstdlib>
#include <string_view>

namespace engine {

DeviceInfo& Device::info() {
  static DeviceInfo d;
  return d;
}

void Device::Reset() { info() = DeviceInfo{}; }

std::string Device::LanguageFromEnvironment() {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string_view code;
  for (const char* v : vars) {
    const char* value = std::getenv(v);  // NOLINT(concurrency-mt-unsafe): read once at start-up
    // The first variable with any text wins, even an unlisted one: LC_ALL=C with LANG=ko_KR gives
    // English.
    if (value != nullptr && *value != '\0') {
      code = value;
      break;
    }
  }
  struct Name {
    std::string_view code, name;
  };
  static constexpr Name kNames[] = {{"ko", "Korean"},  {"ja", "Japanese"}, {"zh", "Chinese"},
                                    {"fr", "French"},  {"de", "German"},   {"es", "Spanish"},
                                    {"pt", "Portuguese"}, {"ru", "Russian"}, {"it", "Italian"}};
  for (const auto& n : kNames) {
    // Two letters decide, so "ko_KR.UTF-8" gives Korean; an empty code matches nothing.
    if (code.substr(0, 2) == n.code) return std::string(n.name);
  }
  return "English";
}

}  // namespace engine
