#pragma once
// Signed tokens read strictly, for the ID tokens this service issues and the provider tokens it
// accepts: the signature must be spelled the one canonical way (unused bits of its last character
// zero, no padding), a claim of the wrong type counts as missing, and a token cannot have been
// issued or become valid in the future (where its issuer's clock is this one's).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// How far another clock may run ahead of this one.
inline constexpr long long kClockSkewSeconds = 60;
// Longer tokens are refused unread.
inline constexpr std::size_t kMaxTokenBytes = 8 * 1024;

// The claims (an object) when `token` is signed with `key` and canonically encoded.
std::optional<nlohmann::json> VerifiedClaims(std::string_view token, std::string_view key);

// A member of an outside object (claims, a request body): its text, empty when it is missing or
// not a string; its whole number, none when it is missing or not one.
std::string StringMember(const nlohmann::json& object, const char* name);
std::optional<long long> IntMember(const nlohmann::json& object, const char* name);

// "iat" is a whole number not after now (within the skew), and "nbf", when given, is too.
bool IssuedBy(const nlohmann::json& claims, long long now_s);

}  // namespace backend
