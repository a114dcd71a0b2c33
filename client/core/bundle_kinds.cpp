/*
 * Derives bundle names, the enum overload handing its member name to the text one.
 */
#include "client/core/bundle_kinds.h"

#include <cctype>

namespace Vantor {

std::string BundleName(kBUNDLE bundle) { return BundleName(EnumName(bundle)); }

std::string BundleName(std::string_view category) {
  std::string name(category);
  // std::tolower is undefined for most negative values, hence the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace Vantor
