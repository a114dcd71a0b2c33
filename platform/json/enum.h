#pragma once
// Enumerations whose members carry given numbers (codes of tables and of the backend) and whose
// member names are known at run time, so the codes can travel and be shown by name.
//
//   VT_VALUED_ENUM(kCHARACTER, int, Sehui = 1, MyeongHwi = 3, LeeGeonuk)   // at namespace scope
//   class Shop { public: VT_VALUED_MEMBER_ENUM(kTAB, int, Package = 1, Item = 4) };  // in a class
//
//   engine::EnumName(kCHARACTER::MyeongHwi)         -> "MyeongHwi"
//   engine::EnumFromName<kCHARACTER>("Sehui")       -> kCHARACTER::Sehui
//   engine::EnumTypeName<kCHARACTER>()              -> "kCHARACTER"
//
// A member without a number follows the one before it; a number must not name another member.

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/foreach.h"

namespace engine {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
class EnumTable {
 public:
  // `names` is the stringified member list ("A = 1, B, C = 4"); `values` the members in that order.
  EnumTable(std::string_view type, std::string_view names, std::vector<E> values) : type_(type) {
    entries_.reserve(values.size());
    std::size_t i = 0;
    for (std::string_view name : SplitNames(names)) {
      if (i < values.size()) entries_.push_back({values[i++], name});
    }
  }

  [[nodiscard]] std::string_view type() const { return type_; }
  [[nodiscard]] const std::vector<EnumEntry<E>>& entries() const { return entries_; }

  // The first member with that value, or empty text for a value that names no member.
  [[nodiscard]] std::string_view NameOf(E value) const {
    for (const auto& e : entries_) {
      if (e.value == value) return e.name;
    }
    return {};
  }
  [[nodiscard]] std::optional<E> FromName(std::string_view name) const {
    for (const auto& e : entries_) {
      if (e.name == name) return e.value;
    }
    return std::nullopt;
  }

 private:
  static std::vector<std::string_view> SplitNames(std::string_view text) {
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : ',';
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c != ',' || depth != 0) continue;
      std::string_view item = text.substr(start, i - start);
      item = item.substr(0, item.find('='));
      const auto first = item.find_first_not_of(" \t\n");
      const auto last = item.find_last_not_of(" \t\n");
      if (first != std::string_view::npos) out.push_back(item.substr(first, last - first + 1));
      start = i + 1;
    }
    return out;
  }

  std::string_view type_;
  std::vector<EnumEntry<E>> entries_;
};

namespace enum_detail {

// `Capture<E>{} << E::A = 1` yields E::A: the assignment of the member list's initialiser is
// swallowed, so the same text that declares the members also lists their values.
template <class E>
struct Captured {
  E value;
  template <class A>
  constexpr const Captured& operator=(const A& /*ignored*/) const {
    return *this;
  }
};
template <class E>
struct Capture {};
template <class E>
constexpr Captured<E> operator<<(Capture<E> /*tag*/, E value) {
  return Captured<E>{value};
}

}  // namespace enum_detail

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { VtEnumTable(e) } -> std::same_as<const EnumTable<E>&>;
};

template <NamedEnum E>
const EnumTable<E>& EnumInfo() {
  return VtEnumTable(E{});
}
template <NamedEnum E>
std::string_view EnumName(E value) {
  return EnumInfo<E>().NameOf(value);
}
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  return EnumInfo<E>().FromName(name);
}
template <NamedEnum E>
std::string_view EnumTypeName() {
  return EnumInfo<E>().type();
}
template <NamedEnum E>
bool IsEnumMember(E value) {
  return !EnumName(value).empty();
}

}  // namespace engine

#define VT_ENUM_CAPTURE_(member) (::engine::enum_detail::Capture<VtEnumSelf>{} << VtEnumSelf::member).value,

#define VT_ENUM_TABLE_BODY_(Name, ...)                                                          \
  {                                                                                             \
    using VtEnumSelf = Name;                                                                    \
    static const ::engine::EnumTable<Name> table(#Name, #__VA_ARGS__,                           \
                                                 {VT_FOR_EACH(VT_ENUM_CAPTURE_, __VA_ARGS__)}); \
    return table;                                                                               \
  }

// A scoped enumeration at namespace scope with its member table.
#define VT_VALUED_ENUM(Name, Underlying, ...)                                        \
  enum class Name : Underlying { __VA_ARGS__ };                                      \
  [[maybe_unused]] inline const ::engine::EnumTable<Name>& VtEnumTable(Name /*tag*/) \
      VT_ENUM_TABLE_BODY_(Name, __VA_ARGS__)

// The same inside a class; the table is found through the enclosing class.
#define VT_VALUED_MEMBER_ENUM(Name, Underlying, ...) \
  enum class Name : Underlying { __VA_ARGS__ };      \
  friend const ::engine::EnumTable<Name>& VtEnumTable(Name /*tag*/) VT_ENUM_TABLE_BODY_(Name, __VA_ARGS__)
