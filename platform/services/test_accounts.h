#pragma once
// Provider tokens of the desktop's test accounts. The desktop stands in for a provider's sign-in
// dialog: picking a test account yields a token signed with the backend's test-provider key, which
// the backend checks like a provider's own token (issuer, audience = provider id, expiry).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kTestAccountIssuer = "veridane-test-accounts";

// A token for `account` at `provider` ("google.com", ...), valid for ten minutes from `now_s`.
std::string MintTestAccountToken(std::string_view key, std::string_view provider, std::string_view account,
                                 std::string_view display_name, std::int64_t now_s);

}  // namespace engine
