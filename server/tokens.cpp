#include "server/tokens.h"

#include <openssl/sha.h>

#include "platform/services/jwt.h"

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
  const auto claims = engine::jwt::VerifyHs256(token, key_);
  if (!claims) return Check::kBad;
  if (claims->value("aud", "") != project_ ||
      claims->value("iss", "") != "https://securetoken.google.com/" + project_) {
    return Check::kBad;
  }
  const auto sub = claims->value("sub", "");
  const auto exp =
      claims->contains("exp") && (*claims)["exp"].is_number_integer() ? (*claims)["exp"].get<long long>() : 0;
  if (sub.empty() || exp == 0) return Check::kBad;
  if (clock_() / 1000 >= exp) return Check::kExpired;
  out.uid = sub;
  out.provider = claims->contains("firebase") && (*claims)["firebase"].is_object()
                     ? (*claims)["firebase"].value("sign_in_provider", "")
                     : "";
  return Check::kOk;
}

std::string Tokens::NewRefreshToken() { return engine::jwt::RandomHex(32); }

std::string Tokens::Hash(const std::string& token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : digest) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

}  // namespace backend
