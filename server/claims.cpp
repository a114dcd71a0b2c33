/*
 * Tests a token by length and by the spelling of its signature before the HS256 check, then reads
 * single claims from the resulting object. The readers turn a wrong type into an empty or absent
 * value instead of throwing, and IssuedBy rests on that to refuse malformed times.
 */
#include "server/claims.h"

#include <climits>

#include "platform/services/jwt.h"

namespace backend {

std::optional<nlohmann::json> VerifiedClaims(std::string_view token, std::string_view key) {
  if (token.size() > kMaxTokenBytes) return std::nullopt;
  const auto dot = token.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // Base64 leaves bits of the last character unused; only the spelling with them zero counts, so
  // one signature has one text.
  const auto signature = token.substr(dot + 1);
  const auto bytes = engine::jwt::Base64UrlDecode(signature);
  if (!bytes || engine::jwt::Base64UrlEncode(*bytes) != signature) return std::nullopt;
  auto claims = engine::jwt::VerifyHs256(token, key);
  if (!claims || !claims->is_object()) return std::nullopt;
  return claims;
}

std::string StringMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return {};
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<long long> IntMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // A larger unsigned value would turn negative in the conversion below and pass as a time long
  // ago.
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
    return std::nullopt;
  return it->get<long long>();
}

bool IssuedBy(const nlohmann::json& claims, long long now_s) {
  const auto iat = IntMember(claims, "iat");
  if (!iat || *iat > now_s + kClockSkewSeconds) return false;
  // An absent "nbf" is allowed, but one of the wrong type is not, which IntMember alone could not
  // tell apart.
  if (claims.contains("nbf")) {
    const auto nbf = IntMember(claims, "nbf");
    if (!nbf || *nbf > now_s + kClockSkewSeconds) return false;
  }
  return true;
}

}  // namespace backend
