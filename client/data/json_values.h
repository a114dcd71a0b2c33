#pragma once
// Reading the loosely typed parts of server answers: keys that hold decimal indexes, counts sent as
// numbers or as numeric text. Each returns none for anything it cannot take, so the caller can
// skip and log that entry and keep the rest.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Vantor::json_values {

using Json = nlohmann::json;

// A whole decimal number that fits 32 bits ("12", "-3"); none for "DT", "", "1.5", "99999999999".
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// A JSON integer, a whole-valued float or a numeric text, within 32 bits.
std::optional<int> ToInt(const Json& value);
std::optional<std::int64_t> ToInt64(const Json& value);

// The member `key` of an object, or none when `node` is no object or lacks it.
const Json* Find(const Json* node, std::string_view key);

}  // namespace Vantor::json_values
