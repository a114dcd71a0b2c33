#pragma once
// Filling records from JSON by field name, and writing them back.
//
// Absent keys keep the record's current values (its defaults on a fresh record), unknown keys are
// ignored, nested records and lists fill, and 64-bit integers are exact. A value of the wrong type
// or out of range for its field leaves that field as it was and is noted in the report, so one bad
// value in a server answer never costs the rest of the record.

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json/record.h"

namespace engine::json {

using Json = nlohmann::json;

// What a fill could not take, one line per field ("ROUND.INDEX_LIST[2]: expected integer").
struct FillReport {
  std::vector<std::string> problems;
  [[nodiscard]] bool ok() const { return problems.empty(); }
};

template <class T>
bool FillValue(T& out, const Json& in, const std::string& path, FillReport* report);

namespace detail {

inline void Note(FillReport* report, const std::string& path, const char* what, const Json& in) {
  if (report != nullptr) report->problems.push_back(path + ": " + what + ", got " + std::string(in.type_name()));
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class I>
bool FillInteger(I& out, const Json& in, const std::string& path, FillReport* report) {
  if (in.is_string()) {
    // Times travel as decimal text; a whole number written as text fills an integer.
    const auto& s = in.get_ref<const std::string&>();
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return FillInteger(out, Json(v), path, report);
    Note(report, path, "expected integer", in);
    return false;
  }
  if (in.is_boolean()) {  // a true or false flag fills an integer as 1 or 0
    out = static_cast<I>(in.get<bool>() ? 1 : 0);
    return true;
  }
  if (in.is_number_unsigned()) {
    const auto v = in.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
      Note(report, path, "out of range", in);
      return false;
    }
    out = static_cast<I>(v);
    return true;
  }
  if (in.is_number_integer()) {
    const auto v = in.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (v < 0) {
        Note(report, path, "out of range", in);
        return false;
      }
      if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        Note(report, path, "out of range", in);
        return false;
      }
    } else {
      if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          v > static_cast<std::int64_t>(std::numeric_limits<I>::max())) {
        Note(report, path, "out of range", in);
        return false;
      }
    }
    out = static_cast<I>(v);
    return true;
  }
  if (in.is_number_float()) {
    // Whole-valued floats (3.0) are accepted; anything else would silently lose a fraction.
    const double d = in.get<double>();
    if (d == static_cast<double>(static_cast<std::int64_t>(d)) && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
        d <= static_cast<double>(std::numeric_limits<I>::max())) {
      out = static_cast<I>(d);
      return true;
    }
    Note(report, path, "expected integer", in);
    return false;
  }
  Note(report, path, "expected integer", in);
  return false;
}

}  // namespace detail

template <Record R>
bool Fill(R& record, const Json& in, FillReport* report = nullptr, const std::string& path = std::string(R::kRecordName));

template <class T>
bool FillValue(T& out, const Json& in, const std::string& path, FillReport* report) {
  if constexpr (std::is_same_v<T, bool>) {
    if (in.is_boolean()) {
      out = in.get<bool>();
      return true;
    }
    if (in.is_number_integer()) {  // 0/1 flags are common in tables
      out = in.get<std::int64_t>() != 0;
      return true;
    }
    detail::Note(report, path, "expected boolean", in);
    return false;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!detail::FillInteger(raw, in, path, report)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return detail::FillInteger(out, in, path, report);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) {
      detail::Note(report, path, "expected number", in);
      return false;
    }
    out = in.get<T>();
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) {
      detail::Note(report, path, "expected string", in);
      return false;
    }
    out = in.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<T, Json>) {
    out = in;
    return true;
  } else if constexpr (detail::IsOptional<T>::value) {
    if (in.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v = out.value_or(typename T::value_type{});
    if (!FillValue(v, in, path, report)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (detail::IsVector<T>::value) {
    if (!in.is_array()) {
      detail::Note(report, path, "expected array", in);
      return false;
    }
    T result;
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      typename T::value_type v{};
      // A bad element is dropped rather than replaced by a default that would look like data.
      if (FillValue(v, in[i], path + "[" + std::to_string(i) + "]", report)) result.push_back(std::move(v));
    }
    out = std::move(result);
    return true;
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!in.is_object()) {
      detail::Note(report, path, "expected object", in);
      return false;
    }
    T result;
    for (const auto& [key, value] : in.items()) {
      typename T::mapped_type v{};
      if (FillValue(v, value, path + "." + key, report)) result.emplace(key, std::move(v));
    }
    out = std::move(result);
    return true;
  } else if constexpr (Record<T>) {
    return Fill(out, in, report, path);
  } else {
    static_assert(sizeof(T) == 0, "field type cannot be filled from JSON");
    return false;
  }
}

// Fills `record` from the object `in`: the fields whose keys are present are overwritten, the rest
// keep their values. Returns false when `in` is not an object (the record is then untouched).
template <Record R>
bool Fill(R& record, const Json& in, FillReport* report, const std::string& path) {
  if (!in.is_object()) {
    detail::Note(report, path, "expected object", in);
    return false;
  }
  R::VisitFields(record, [&](std::string_view name, auto& field) {
    const auto it = in.find(name);
    if (it != in.end()) FillValue(field, *it, path + "." + std::string(name), report);
  });
  return true;
}

// A fresh record filled from `in`; the record's defaults stand where keys are absent.
template <Record R>
R FromJson(const Json& in, FillReport* report = nullptr) {
  R record{};
  Fill(record, in, report);
  return record;
}

// Parses `text` and fills `record` from it; a parse error is reported and leaves the record as it was.
template <Record R>
bool FillFromText(R& record, std::string_view text, FillReport* report = nullptr) {
  Json in = Json::parse(text, nullptr, false);
  if (in.is_discarded()) {
    if (report != nullptr) report->problems.push_back(std::string(R::kRecordName) + ": not valid JSON");
    return false;
  }
  return Fill(record, in, report);
}

template <class T>
Json ToJsonValue(const T& value);

template <Record R>
Json ToJson(const R& record) {
  Json out = Json::object();
  R::VisitFields(record, [&](std::string_view name, const auto& field) { out[std::string(name)] = ToJsonValue(field); });
  return out;
}

template <class T>
Json ToJsonValue(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (detail::IsOptional<T>::value) {
    return value ? ToJsonValue(*value) : Json();
  } else if constexpr (detail::IsVector<T>::value) {
    Json out = Json::array();
    for (const auto& v : value) out.push_back(ToJsonValue(v));
    return out;
  } else if constexpr (detail::IsStringMap<T>::value) {
    Json out = Json::object();
    for (const auto& [k, v] : value) out[k] = ToJsonValue(v);
    return out;
  } else if constexpr (Record<T>) {
    return ToJson(value);
  } else {
    return Json(value);
  }
}

}  // namespace engine::json
