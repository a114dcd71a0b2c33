/*
 * Converts loosely typed JSON values and text to whole numbers, giving none instead of rounding or
 * clipping. ToWhole picks a range check by the value's JSON type and hands strings to ParseWhole;
 * the public functions fix the width of these two templates.
 */
#include "client/data/json_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Vantor::json_values {

namespace {

template <class I>
std::optional<I> ParseWhole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  I value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars succeeds on a leading number, so "12a" would pass as 12 without the check that it
  // reached the end.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

template <class I>
std::optional<I> ToWhole(const Json& value) {
  // Must come before the integer test, which is also true for unsigned values; read as int64,
  // those from 2^63 up would turn negative.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return std::nullopt;
    return static_cast<I>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) return std::nullopt;
    return static_cast<I>(v);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The bounds are exact doubles for both widths; the upper one is exclusive (2^31 or 2^63).
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    const double hi = -lo;
    if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d >= hi) return std::nullopt;
    return static_cast<I>(d);
  }
  if (value.is_string()) return ParseWhole<I>(value.get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseWhole<std::int64_t>(text); }
std::optional<int> ToInt(const Json& value) { return ToWhole<int>(value); }
std::optional<std::int64_t> ToInt64(const Json& value) { return ToWhole<std::int64_t>(value); }

// Accepting null lets lookups be nested without checks between them. The result points into
// `node`'s tree.
const Json* Find(const Json* node, std::string_view key) {
  if (node == nullptr || !node->is_object()) return nullptr;
  const auto it = node->find(key);
  return it == node->end() ? nullptr : &*it;
}

}  // namespace Vantor::json_values
