/*
 * Connects the provider SDKs, the test-account dialog and the identity layer. Identity asks
 * SocialTokenSource for a token; for Facebook and Twitter that goes to the SDK facade, whose login
 * uses the installed picker and so reaches the dialog. Tokens become accounts on the way into the
 * SDKs through AccountOfToken, and are rebuilt as provider tokens on the way out.
 */
#include "client/bridges/social_wiring.h"

#include <memory>

#include "client/bridges/bridge_services.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_twitter.h"
#include "client/core/util_manager.h"
#include "client/net/firebase_manager.h"
#include "client/net/test_account_dialog.h"
#include "platform/services/jwt.h"
#include "platform/services/oauth1_signer.h"

namespace Vantor {
namespace {

// Both Google provider names lead to the same login type; an unknown name gives none, and the
// picker then reports no account.
std::optional<kLOGIN_TYPE> LoginTypeOf(const std::string& provider) {
  if (provider == "facebook.com") return kLOGIN_TYPE::Facebook;
  if (provider == "twitter.com") return kLOGIN_TYPE::Twitter;
  if (provider == "playgames.google.com" || provider == "google.com") return kLOGIN_TYPE::Google;
  return std::nullopt;
}

// "oauth_token_secret=<escaped>" and the like: the value of `name`, decoded.
std::string FormValue(std::string_view form, std::string_view name) {
  // The leading "?" makes the bare form text look like a URL's query, so the OAuth helper can
  // split and decode it.
  for (const auto& [key, value] : engine::oauth1::QueryParams("?" + std::string(form))) {
    if (key == name) return value;
  }
  return {};
}

}  // namespace

std::optional<engine::SocialAccount> AccountOfToken(const ProviderToken& token) {
  const auto claims = engine::jwt::ReadClaims(token.token);
  // The subject claim becomes the account id, so a token that can't be read, or whose subject is
  // missing or not text, gives no account. A missing name only leaves the display name empty.
  if (!claims || !claims->contains("sub") || !(*claims)["sub"].is_string()) return std::nullopt;
  engine::SocialAccount account;
  account.id = (*claims)["sub"].get<std::string>();
  account.displayName = claims->value("name", "");
  account.token = token.token;
  // Empty for providers whose extra text has no such field.
  account.tokenSecret = FormValue(token.extra, "oauth_token_secret");
  return account;
}

void SocialTokenSource::Authenticate(kLOGIN_TYPE provider, Done done) {
  switch (provider) {
    case kLOGIN_TYPE::Facebook:
      Fablemint::VtFacebook::Instance().Authenticate(
          Fablemint::VtFacebook::TokenCallback([done](const std::string& token) {
            // The facade reports a failed login as an empty token, which becomes "no token" for
            // identity.
            if (token.empty()) return done(std::nullopt);
            done(ProviderToken{"access_token", token, {}});
          }));
      return;
    case kLOGIN_TYPE::Twitter:
      VtTwitter::Instance().Authenticate([done](bool ok) {
        const auto session = ok ? VtTwitter::Instance().GetSession() : std::nullopt;
        if (!session) return done(std::nullopt);
        // Escaping keeps a secret containing "&" or "=" in one piece: "a&b" travels as "a%26b",
        // and FormValue decodes it again.
        done(ProviderToken{"oauth_token", session->token,
                           "oauth_token_secret=" + UtilManager::EscapeURL(session->tokenSecret)});
      });
      return;
    case kLOGIN_TYPE::Google: {
      TestAccountTokenSource().Authenticate(provider, [done](std::optional<ProviderToken> token) {
        // The games services share the Google account.
        if (token) {
          // An unreadable token skips the games-services sign-in but is still passed on to
          // identity.
          if (const auto account = AccountOfToken(*token)) {
            BridgeServices::Instance().Achievements().SetSignedInAccount(account->id);
          }
        }
        done(std::move(token));
      });
      return;
    }
    default:
      TestAccountTokenSource().Authenticate(provider, std::move(done));
  }
}

void WireSocialSignIn() {
  engine::SetSocialAccountPicker(
      [](const std::string& provider, std::function<void(std::optional<engine::SocialAccount>)> done) {
        const auto type = LoginTypeOf(provider);
        if (!type) return done(std::nullopt);
        // Goes straight to the dialog. Using SocialTokenSource here would send Facebook and
        // Twitter back to their SDKs, which are the ones asking for the account.
        TestAccountTokenSource().Authenticate(*type, [done](std::optional<ProviderToken> token) {
          done(token ? AccountOfToken(*token) : std::nullopt);
        });
      });
  FirebaseManager::Instance().SetTokenSource(std::make_shared<SocialTokenSource>());
}

}  // namespace Vantor
