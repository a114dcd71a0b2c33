/*
 * Names an enumeration value's type in full and logs the error raised when To finds no member of
 * that name in the receiving enumeration.
 */
#include "client/core/enum_value.h"

#include "client/core/type_name.h"
#include "platform/log/log.h"

namespace Vantor {

// An empty value has no type and gives empty text.
std::string EnumValue::TypeName() const { return type_ == nullptr ? std::string() : FullTypeName(*type_); }

void EnumValue::ReportMissing(const std::type_info& receiver) const {
  engine::LogError("the code {}.{} ({}) has no member of that name in {}", TypeName(),
                   name_.empty() ? std::string_view("<unnamed>") : name_, value_, FullTypeName(receiver));
}

}  // namespace Vantor
