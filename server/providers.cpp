/*
 * Vets the provider side of a federated sign-in and decodes form text. The verifier made here
 * picks a token out of the posted fields, checks it with its key, and returns the provider account
 * it names. ParseForm splits form text into fields and has PercentDecode decode both names and
 * values. The verifier keeps nothing between calls beyond its key and clock.
 */
#include "server/providers.h"

#include "platform/services/test_accounts.h"
#include "server/claims.h"

namespace backend {

bool IsKnownProvider(const std::string& provider) {
  return provider == "google.com" || provider == "playgames.google.com" || provider == "facebook.com" ||
         provider == "twitter.com" || provider == "apple.com";
}

namespace {

constexpr std::size_t kMaxFederatedIdBytes = 256;

class TestAccountVerifier final : public ProviderVerifier {
 public:
  TestAccountVerifier(std::string key, Clock clock) : key_(std::move(key)), clock_(std::move(clock)) {}

  std::optional<ProviderLink> Verify(const std::string& provider,
                                     const std::map<std::string, std::string>& body,
                                     std::string& error) override {
    // Each provider hands its token under its own name.
    std::string token;
    // The first non-empty field wins, in this order.
    for (const char* name : {"id_token", "access_token", "oauth_token", "code"}) {
      if (const auto it = body.find(name); it != body.end() && !it->second.empty()) {
        token = it->second;
        break;
      }
    }
    if (token.empty()) {
      error = "INVALID_IDP_RESPONSE : no provider token";
      return std::nullopt;
    }
    const auto claims = VerifiedClaims(token, key_);
    // The audience has to be the provider itself, so a token minted for one provider is refused
    // under another.
    if (!claims || StringMember(*claims, "iss") != engine::kTestAccountIssuer ||
        StringMember(*claims, "aud") != provider) {
      error = "INVALID_IDP_RESPONSE : the provider token is not valid for " + provider;
      return std::nullopt;
    }
    // The desktop mints these itself, on its own clock and with the key, so their issue time says
    // nothing a check could hold it to; only the expiry is kept.
    if (clock_() / 1000 >= IntMember(*claims, "exp").value_or(0)) {
      error = "INVALID_IDP_RESPONSE : the provider token has expired";
      return std::nullopt;
    }
    const auto sub = StringMember(*claims, "sub");
    if (sub.empty() || sub.size() > kMaxFederatedIdBytes) {
      error = "INVALID_IDP_RESPONSE : the provider token names no account";
      return std::nullopt;
    }
    return ProviderLink{provider, sub, sub + "@test.invalid", StringMember(*claims, "name")};
  }

 private:
  std::string key_;
  Clock clock_;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::unique_ptr<ProviderVerifier> MakeTestAccountVerifier(std::string key, Clock clock) {
  return std::make_unique<TestAccountVerifier>(std::move(key), std::move(clock));
}

std::string PercentDecode(std::string_view s, bool plus_is_space) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+' && plus_is_space) {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      // Decoded output is not read again: "%2541" becomes "%41", not "A".
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::map<std::string, std::string> ParseForm(const std::string& text) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  // Pairs are split before decoding, so an encoded '&' or '=' stays part of its value. The bound
  // is inclusive and start ends at size + 1: for "a=1", end is 3, start becomes 4 and the loop
  // stops.
  while (start <= text.size()) {
    auto end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const auto pair = text.substr(start, end - start);
    if (!pair.empty()) {
      // The first '=' divides: "a=b=c" gives a the value "b=c", and a bare "a" gets an empty
      // value.
      const auto eq = pair.find('=');
      out[PercentDecode(pair.substr(0, eq), true)] =
          eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1), true);
    }
    start = end + 1;
  }
  return out;
}

}  // namespace backend
