/*
 * Asks the token source for Facebook and Twitter tokens through the client's wrappers, then checks
 * how an account is read back out of a test token. Answers arrive through a callback, so each step
 * asks, runs one frame and only then looks at what was collected.
 */
#include "client/bridges/social_wiring.h"

#include "client/bridges/vt_facebook.h"
#include "platform/services/test_accounts.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

class SocialWiringTest : public BridgeTest {};

TEST_F(SocialWiringTest, IdentityTakesFacebookAndTwitterTokensFromTheirWrappers) {
  Fablemint::VtFacebook::Instance().Initialization("1", "app", "");
  Frames(1);
  SocialTokenSource source;
  std::vector<std::optional<ProviderToken>> tokens;
  for (const kLOGIN_TYPE type : {kLOGIN_TYPE::Facebook, kLOGIN_TYPE::Twitter}) {
    source.Authenticate(type, [&](std::optional<ProviderToken> t) { tokens.push_back(std::move(t)); });
    Frames(1);
  }
  ASSERT_EQ(tokens.size(), 2U);
  // Both answers must hold a value before the lines below dereference them.
  ASSERT_TRUE(tokens[0] && tokens[1]);
  EXPECT_EQ(tokens[0]->field, "access_token");
  EXPECT_EQ(tokens[0]->token, "token-1");
  EXPECT_EQ(tokens[1]->field, "oauth_token");
  EXPECT_EQ(tokens[1]->extra, "oauth_token_secret=secret-1");

  pickAccount = false;  // a closed dialog is a cancel: no token
  // Signs out first, so that the session from the first half cannot answer the next request.
  Fablemint::VtFacebook::Instance().SignOut();
  tokens.clear();
  source.Authenticate(kLOGIN_TYPE::Facebook,
                      [&](std::optional<ProviderToken> t) { tokens.push_back(std::move(t)); });
  Frames(1);
  ASSERT_EQ(tokens.size(), 1U);
  EXPECT_FALSE(tokens[0].has_value());
}

TEST_F(SocialWiringTest, ATestAccountTokenNamesItsAccount) {
  const std::string token = engine::MintTestAccountToken("key", "twitter.com", "tw-ivo", "@ivo", 1700000000);
  // The secret is percent-encoded in the extra field: %2D is a hyphen, so tw-ivo%2Dsecret comes
  // back as tw-ivo-secret.
  const auto named = AccountOfToken({"oauth_token", token, "oauth_token_secret=tw-ivo%2Dsecret"});
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(named->id, "tw-ivo");
  EXPECT_EQ(named->displayName, "@ivo");
  EXPECT_EQ(named->tokenSecret, "tw-ivo-secret");
  EXPECT_FALSE(AccountOfToken({"access_token", "not-a-token", ""}).has_value());
}

}  // namespace
}  // namespace Vantor::testing
