#pragma once
// JSON parsing that reports a syntax error at its line and column.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pack {

struct JsonError {
  int line = 0;
  int column = 0;
  std::string text;
};

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonError& error);

}  // namespace pack
