#pragma once
// Reading the user data's JSON as the rules need it: whole numbers, canonical item codes, the
// counts of a count map and the members of an index set.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace backend::economy {

using Json = nlohmann::ordered_json;

// A whole number (a JSON integer); none for anything else.
std::optional<long long> IntOf(const Json& v);
// A time: a whole number or its decimal text, as the client writes stamps both ways.
std::optional<std::int64_t> TimeOf(const Json& v);
// An item, character or index code as a key: "1001", never "01001", "+1", " 1" or "0".
// The client reads keys as numbers, so only one spelling of each code may be stored.
std::optional<int> CanonicalCode(std::string_view key);

// The count of `code` in the count map `map` ("ITEM"); 0 when absent.
long long CountOf(const Json& data, std::string_view map, int code);
// The codes of an index set ("EPISODE") or a sub-object of one record ("ROUND", "COMPLETE_STORY").
std::set<int> MembersOf(const Json& data, std::string_view key);
std::set<int> MembersOf(const Json& data, std::string_view record, std::string_view key);
// A whole-number member of a top-level value or record; `fallback` when absent.
long long IntAt(const Json& data, std::string_view key, long long fallback = 0);
long long IntAt(const Json& data, std::string_view record, std::string_view key, long long fallback);

}  // namespace backend::economy
