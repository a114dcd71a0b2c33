#pragma once
// ExtensionManager: conversions used across the game: UTC and local times as milliseconds, enumeration
// values by name and by number, number formatting and slash-separated paths.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/date_time.h"
#include "client/core/enum_names.h"
#include "client/core/enum_value.h"

namespace Vantor {

class ExtensionManager {
 public:
  // The date on the local clock as milliseconds since 1970-01-01 00:00 (so it includes the UTC
  // offset), rounded to a whole number.
  static std::int64_t ParseToEpoch(const DateTime& date) { return date.ToLocal().wallMs; }
  static DateTime ParseToUniversalTime(std::int64_t t) { return DateTime::Utc(t); }
  // The date as UTC milliseconds since 1970-01-01 00:00.
  static std::int64_t ParseToEpochUniversal(const DateTime& date) { return date.utcMs; }

  // The member of T named as the value's member; none (and an error in the log) when T lacks it.
  template <NamedEnum T>
  static std::optional<T> Parse(const EnumValue& value) {
    return value.To<T>();
  }
  // The member of T with that number; a number T does not define still converts to it.
  template <NamedEnum T>
  static T Parse(long long number) {
    return static_cast<T>(number);
  }
  // The member of T with that name, or the value 0 when T has none.
  template <NamedEnum T>
  static T Parse(std::string_view name) {
    return EnumFromName<T>(name).value_or(static_cast<T>(0));
  }
  template <NamedEnum T>
  static bool IsDefined(long long number) {
    return engine::IsEnumMember(static_cast<T>(number));
  }

  // Digits in groups of three with commas: 1234567 -> "1,234,567".
  static std::string ParseToCashFormat(long long number);
  // The same for a text that is a whole number, else the text unchanged.
  static std::string ParseToCashFormat(std::string_view text);

  static std::string AppendLastSlash(std::string_view text);
  static std::string RemoveFirstSlash(std::string_view text);
  static std::string LastOfSlashString(std::string_view text);
  static std::string Append(std::string_view text, std::initializer_list<std::string_view> parts);
  static void Clear(std::string& builder) { builder.clear(); }
};

}  // namespace Vantor
