#pragma once
// The web pages the settings and the privacy popup open: the privacy policy and terms (one page,
// with an English form) and the do-not-sell request, each in the player's language where there is one.

#include <string>
#include <string_view>

namespace Vantor {

struct PolicyLinks {
  static constexpr std::string_view kPRIVACY_URL = "https://veridane.example/policy";
  static constexpr std::string_view kCCPA_URL = "https://veridane.example/ccpa/";

  // kPRIVACY_URL for Korean, else its English form "{0}-en".
  [[nodiscard]] static std::string PrivacyPolicy(std::string_view language);
  // kCCPA_URL followed by "kr" for Korean, else "en".
  [[nodiscard]] static std::string DoNotSell(std::string_view language);
};

}  // namespace Vantor
