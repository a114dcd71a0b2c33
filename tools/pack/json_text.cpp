#include "tools/pack/json_text.h"

namespace pack {

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonError& error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the 1-based position of the offending byte.
    std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++error.line;
        error.column = 1;
      } else {
        ++error.column;
      }
    }
    std::string what = e.what();
    // Keep the reason, not the library's prefix.
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    error.text = "JSON " + what;
    return std::nullopt;
  }
}

}  // namespace pack
