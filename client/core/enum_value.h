#pragma once
// A generic enumeration value: its type and member name (and number, for diagnostics). Notification
// codes travel as one; each receiver converts it to its own kNOTIFY by the member's name.
//
//   void UITitle::Notify(const EnumValue& code) {
//     const auto c = code.To<kNOTIFY>();   // none, and an error in the log, for a foreign name
//     if (!c) return;
//     switch (*c) { ... }
//   }

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "client/core/enum_names.h"

namespace Vantor {

class EnumValue {
 public:
  EnumValue() = default;
  template <NamedEnum E>
  EnumValue(E value)  // NOLINT(google-explicit-constructor): any named enumeration passes as a code
      : type_(&typeid(E)),
        type_name_(EnumTypeName<E>()),
        name_(EnumName(value)),
        value_(static_cast<long long>(value)) {}

  [[nodiscard]] bool empty() const { return type_ == nullptr; }
  [[nodiscard]] std::string_view name() const { return name_; }
  [[nodiscard]] long long value() const { return value_; }
  // The enumeration's full class name ("Vantor::UITitle::kNOTIFY").
  [[nodiscard]] std::string TypeName() const;
  template <NamedEnum E>
  [[nodiscard]] bool IsType() const {
    return type_ != nullptr && *type_ == typeid(E);
  }

  // The member of E with this value's name. A name E lacks is an error: logged, and none returned.
  template <NamedEnum E>
  [[nodiscard]] std::optional<E> To() const {
    if (auto e = EnumFromName<E>(name_)) return e;
    ReportMissing(typeid(E));
    return std::nullopt;
  }
  // The same without the error, for receivers that try several enumerations.
  template <NamedEnum E>
  [[nodiscard]] std::optional<E> TryTo() const {
    return EnumFromName<E>(name_);
  }

  bool operator==(const EnumValue& o) const { return name_ == o.name_ && type_name_ == o.type_name_; }

 private:
  void ReportMissing(const std::type_info& receiver) const;

  const std::type_info* type_ = nullptr;
  std::string_view type_name_;  // both point into the enumeration's static member table
  std::string_view name_;
  long long value_ = 0;
};

// Notification codes are generic enumeration values.
using NotifyCode = EnumValue;

}  // namespace Vantor
