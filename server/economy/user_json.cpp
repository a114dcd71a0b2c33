/*
 * Reads values out of the user data while tolerating missing or wrongly typed entries: the readers
 * answer with none, 0, an empty set or the caller's fallback instead. IntOf and CanonicalCode set
 * what counts as a number and as a key, and the lookups build on them.
 */
#include "server/economy/user_json.h"

#include <charconv>

namespace backend::economy {

std::optional<long long> IntOf(const Json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(INT64_MAX)) return std::nullopt;
    return static_cast<long long>(u);
  }
  return std::nullopt;
}

std::optional<std::int64_t> TimeOf(const Json& v) {
  if (const auto n = IntOf(v)) return *n;
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  std::int64_t out = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed, so "12x" or "12 " is no time.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return out;
}

std::optional<int> CanonicalCode(std::string_view key) {
  // Nine digits at most, since 999999999 still fits an int. The first-digit test shuts out signs,
  // spaces and leading zeros.
  if (key.empty() || key.size() > 9 || key[0] < '1' || key[0] > '9') return std::nullopt;
  int v = 0;
  const auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
  // Catches a later non-digit, as in "10a1".
  if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
  return v;
}

long long CountOf(const Json& data, std::string_view map, int code) {
  const auto it = data.find(map);
  if (it == data.end() || !it->is_object()) return 0;
  // The code is spelled canonically here, so a count under "01001" is not found for 1001.
  const auto c = it->find(std::to_string(code));
  if (c == it->end()) return 0;
  return IntOf(*c).value_or(0);
}

namespace {
std::set<int> CodesOf(const Json& object) {
  std::set<int> out;
  if (!object.is_object()) return out;
  for (const auto& [key, value] : object.items()) {
    // Only the key makes a member; its value is not read, and keys that are no canonical code are
    // dropped.
    if (const auto code = CanonicalCode(key)) out.insert(*code);
  }
  return out;
}
}  // namespace

std::set<int> MembersOf(const Json& data, std::string_view key) {
  const auto it = data.find(key);
  return it == data.end() ? std::set<int>{} : CodesOf(*it);
}

std::set<int> MembersOf(const Json& data, std::string_view record, std::string_view key) {
  const auto r = data.find(record);
  if (r == data.end() || !r->is_object()) return {};
  const auto it = r->find(key);
  return it == r->end() ? std::set<int>{} : CodesOf(*it);
}

long long IntAt(const Json& data, std::string_view key, long long fallback) {
  const auto it = data.find(key);
  if (it == data.end()) return fallback;
  // A value that is there but not whole also gives the fallback.
  return IntOf(*it).value_or(fallback);
}

long long IntAt(const Json& data, std::string_view record, std::string_view key, long long fallback) {
  const auto r = data.find(record);
  if (r == data.end() || !r->is_object()) return fallback;
  return IntAt(*r, key, fallback);
}

}  // namespace backend::economy
