#pragma once
// Checks a provider's token (the postBody of a federated sign-in) and names the provider account.
// The desktop form accepts the test accounts' tokens; a deployment plugs in a form that verifies
// each provider's real tokens with that provider's keys.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/config.h"
#include "server/store.h"

namespace backend {

class ProviderVerifier {
 public:
  virtual ~ProviderVerifier() = default;
  // The provider account, or none with `error` set ("INVALID_IDP_RESPONSE : why").
  virtual std::optional<ProviderLink> Verify(const std::string& provider,
                                             const std::map<std::string, std::string>& post_body,
                                             std::string& error) = 0;
};

// The providers a sign-in may name.
bool IsKnownProvider(const std::string& provider);

std::unique_ptr<ProviderVerifier> MakeTestAccountVerifier(std::string key, Clock clock);

// "%41" as "A" (a '%' without two hex digits stays as it is); '+' as a space when `plus_is_space`.
std::string PercentDecode(std::string_view text, bool plus_is_space);

// "a=1&b=2" with percent and plus decoding; later duplicates win.
std::map<std::string, std::string> ParseForm(const std::string& text);

}  // namespace backend
