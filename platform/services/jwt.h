#pragma once
// Compact JSON web tokens signed with HMAC-SHA256: the identity service issues them and both sides
// read their claims. Verification compares the signature in constant time and rejects any other
// algorithm, so a token cannot choose how it is checked.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::jwt {

std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

// header.payload.signature with {"alg":"HS256","typ":"JWT"}.
std::string SignHs256(const nlohmann::json& claims, std::string_view key);

// The claims when the signature holds for `key`; none for a malformed token or a bad signature.
// Times are not checked here.
std::optional<nlohmann::json> VerifyHs256(std::string_view token, std::string_view key);

// The claims without checking the signature: for a client reading its own token's expiry.
std::optional<nlohmann::json> ReadClaims(std::string_view token);

// `bytes` random bytes from the system's cryptographic generator, as lower-case hex.
std::string RandomHex(std::size_t bytes);

}  // namespace engine::jwt
