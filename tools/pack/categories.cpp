/*
 * Lowers ASCII letters only, independent of locale, and finds a bundle's category by comparing
 * lowered category names; the bundle name must already be lower case.
 */
#include "tools/pack/categories.h"

namespace pack {

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<std::string_view> CategoryOfBundle(std::string_view bundle) {
  for (auto c : kBundleCategories) {
    if (LowerCase(c) == bundle) return c;
  }
  return std::nullopt;
}

}  // namespace pack
