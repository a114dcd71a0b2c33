/*
 * Mints and checks the HS256 ID tokens that carry a user's identity, and makes and hashes refresh
 * tokens. MintIdToken and Verify share the key, the project and the clock, so a token made for
 * another project is answered with kBad. The clock counts milliseconds, and both methods divide it
 * by 1000 because the claims are in seconds.
 */
#include "server/tokens.h"

#include <openssl/sha.h>

#include "platform/services/jwt.h"
#include "server/claims.h"

namespace backend {

Tokens::Tokens(std::string signing_key, std::string project, Clock clock)
    : key_(std::move(signing_key)), project_(std::move(project)), clock_(std::move(clock)) {}

std::string Tokens::MintIdToken(const std::string& uid, const std::string& provider,
                                long long auth_time_s) const {
  const long long now = clock_() / 1000;
  const nlohmann::json claims = {
      {"iss", "https://securetoken.google.com/" + project_},
      {"aud", project_},
      {"auth_time", auth_time_s != 0 ? auth_time_s : now},
      {"user_id", uid},
      {"sub", uid},
      {"iat", now},
      {"exp", now + kIdTokenSeconds},
      {"firebase", {{"identities", nlohmann::json::object()}, {"sign_in_provider", provider}}},
  };
  return engine::jwt::SignHs256(claims, key_);
}

Tokens::Check Tokens::Verify(const std::string& token, Claims& out) const {
  const auto claims = VerifiedClaims(token, key_);
  if (!claims) return Check::kBad;
  if (StringMember(*claims, "aud") != project_ ||
      StringMember(*claims, "iss") != "https://securetoken.google.com/" + project_) {
    return Check::kBad;
  }
  const auto sub = StringMember(*claims, "sub");
  const auto exp = IntMember(*claims, "exp");
  const long long now = clock_() / 1000;
  if (sub.empty() || sub.size() > kMaxUidBytes || !exp || !IssuedBy(*claims, now)) return Check::kBad;
  // Expiry is checked last, so kExpired means a token that is good in every other way. The expiry
  // second itself is too late: a token minted at 1000 has exp 4600 and is refused from 4600 on.
  // `out` is written only after this, so a refused token leaves it as it was.
  if (now >= *exp) return Check::kExpired;
  out.uid = sub;
  const auto firebase = claims->find("firebase");
  out.provider =
      firebase != claims->end() && firebase->is_object() ? StringMember(*firebase, "sign_in_provider") : "";
  return Check::kOk;
}

std::string Tokens::NewRefreshToken() { return engine::jwt::RandomHex(32); }

std::string Tokens::Hash(const std::string& token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : digest) {
    // The high four bits come first, so byte 0x4f becomes "4f" and the 32-byte digest gives 64
    // characters.
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

}  // namespace backend
