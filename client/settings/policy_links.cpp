/*
 * Appends a language ending to fixed page addresses; only the exact text "Korean" selects the
 * Korean form, and anything else gets English.
 */
#include "client/settings/policy_links.h"

namespace Vantor {

std::string PolicyLinks::PrivacyPolicy(std::string_view language) {
  if (language == "Korean") return std::string(kPRIVACY_URL);
  return std::string(kPRIVACY_URL) + "-en";
}

std::string PolicyLinks::DoNotSell(std::string_view language) {
  return std::string(kCCPA_URL) + (language == "Korean" ? "kr" : "en");
}

}  // namespace Vantor
