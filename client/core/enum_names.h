#pragma once
// Scoped enumerations that know their members' names, so a value can travel as (type, name) and be
// converted back by name on the other side.
//
//   VT_ENUM(kTAG, UIRoot, MainCamera)              // at namespace scope
//   class UITitle : public VtLayer {
//    public:
//     VT_MEMBER_ENUM(kNOTIFY, Refresh, CheckValidClient)   // inside a class
//   };
//
// Members are numbered from 0 in the order given.

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/json/foreach.h"

#define VT_ENUM_MEMBER_NAME(m) #m,


#define VT_ENUM(Name, ...)                     \
  enum class Name : int { __VA_ARGS__ };       \
  [[maybe_unused]] inline std::span<const std::string_view> VtEnumNames(Name) { \
    static constexpr std::string_view names[] = {VT_FOR_EACH(VT_ENUM_MEMBER_NAME, __VA_ARGS__)}; \
    return names;                              \
  }

// Hidden friend: found through the enclosing class when the enumeration is looked up.
#define VT_MEMBER_ENUM(Name, ...)              \
  enum class Name : int { __VA_ARGS__ };       \
  [[maybe_unused]] friend std::span<const std::string_view> VtEnumNames(Name) { \
    static constexpr std::string_view names[] = {VT_FOR_EACH(VT_ENUM_MEMBER_NAME, __VA_ARGS__)}; \
    return names;                              \
  }

namespace Vantor {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { VtEnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

// The member's name; empty for a value that is no member.
template <NamedEnum E>
std::string_view EnumName(E value) {
  const auto names = VtEnumNames(E{});
  const auto i = static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(value));
  return i < names.size() ? names[i] : std::string_view{};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  const auto names = VtEnumNames(E{});
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <NamedEnum E>
std::size_t EnumCount() {
  return VtEnumNames(E{}).size();
}

}  // namespace Vantor
