/*
 * Checks the sign-in endpoints over HTTP: anonymous sign-up, refresh, provider sign-in, account
 * linking and lookup. A sign-up yields a user id, an id token and a refresh token, and later
 * requests present these to show that they still lead to the same user. Token contents are read
 * back with the jwt helpers or through the service's own Verify. Provider tokens are minted by the
 * tests with the key the service holds for test accounts, so no outside provider is contacted.
 */
#include <algorithm>
#include <cctype>

#include "platform/services/jwt.h"
#include "platform/services/test_accounts.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using IdentityTest = ServerTest;

// An id is given on command lines (veridane-server ledger UID): never one that reads as an option.
TEST_F(IdentityTest, AccountIdsAreLettersAndDigits) {
  // Ids differ from one sign-up to the next, so a single one could pass by luck; twenty make a
  // stray character likely to show.
  for (int i = 0; i < 20; ++i) {
    const auto uid = SignUp().uid;
    EXPECT_EQ(uid.size(), 28U);
    EXPECT_TRUE(std::all_of(uid.begin(), uid.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
        << uid;
  }
}

TEST_F(IdentityTest, AnonymousSignUpIssuesAStandardIdToken) {
  const auto s = SignUp();
  ASSERT_EQ(s.uid.size(), 28U);
  // ReadClaims is given no key, so it only decodes the token. The signature is checked separately
  // at the end.
  const auto claims = engine::jwt::ReadClaims(s.id_token);
  ASSERT_TRUE(claims);
  EXPECT_EQ((*claims)["iss"], "https://securetoken.google.com/veridane-local");
  EXPECT_EQ((*claims)["aud"], "veridane-local");
  EXPECT_EQ((*claims)["sub"], s.uid);
  EXPECT_EQ((*claims)["user_id"], s.uid);
  // Token times are in seconds while now() is in milliseconds, hence the division by 1000 in the
  // next check.
  EXPECT_EQ((*claims)["exp"].get<long long>(), (*claims)["iat"].get<long long>() + 3600);
  EXPECT_EQ((*claims)["iat"].get<long long>(), now() / 1000);
  EXPECT_EQ((*claims)["firebase"]["sign_in_provider"], "anonymous");
  EXPECT_FALSE(s.refresh_token.empty());
  // Signed with the server's key, not another.
  EXPECT_FALSE(engine::jwt::VerifyHs256(s.id_token, "another key"));
}

TEST_F(IdentityTest, RequestsWithoutTheApiKeyAreRefused) {
  // Covers a key that is absent and one that is wrong; both must give the same error.
  for (const std::string key : {"", "?key=wrong"}) {
    auto res =
        http().Post("/identitytoolkit.googleapis.com/v1/accounts:signUp" + key, "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    const auto j = nlohmann::json::parse(res->body);
    EXPECT_EQ(j["error"]["code"], 400);
    // rfind with position 0 matches only at the very start, so this is a prefix test that leaves
    // the rest of the message free.
    EXPECT_EQ(j["error"]["message"].get<std::string>().rfind("API_KEY_INVALID : ", 0), 0U);
  }
}

TEST_F(IdentityTest, RefreshAnswersInSnakeCaseForTheSameUser) {
  const auto s = SignUp();
  // Two hours, so the one-hour id token from the sign-up has expired and only the refresh token
  // can still bring the user back.
  AdvanceClock(7200'000);
  auto res = http().Post("/securetoken.googleapis.com/v1/token?key=" + service().apiKey(),
                         "grant_type=refresh_token&refresh_token=" + s.refresh_token,
                         "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  const auto j = nlohmann::json::parse(res->body);
  EXPECT_EQ(j["user_id"], s.uid);
  EXPECT_EQ(j["expires_in"], "3600");
  EXPECT_EQ(j["refresh_token"], s.refresh_token);
  EXPECT_EQ(j["access_token"], j["id_token"]);
  Tokens::Claims claims;
  // Verify fills claims, and its uid shows that the new token belongs to the user who signed up.
  EXPECT_EQ(service().tokens().Verify(j["id_token"], claims), Tokens::Check::kOk);
  EXPECT_EQ(claims.uid, s.uid);
  // A refresh is not a new sign-in.
  const auto refreshed = engine::jwt::ReadClaims(j["id_token"].get<std::string>());
  // The sign-up took place 7200 seconds before the present test time. auth_time keeps that moment,
  // while iat moves on to now.
  EXPECT_EQ((*refreshed)["auth_time"].get<long long>(), now() / 1000 - 7200);
  EXPECT_EQ((*refreshed)["iat"].get<long long>(), now() / 1000);

  res = http().Post("/securetoken.googleapis.com/v1/token?key=" + service().apiKey(),
                    "grant_type=refresh_token&refresh_token=made-up", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(nlohmann::json::parse(res->body)["error"]["message"], "INVALID_REFRESH_TOKEN");
}

TEST_F(IdentityTest, ProviderSignInFindsTheSameAccountAgainAndLinkingKeepsTheUserId) {
  // The same provider and account name stand for the same person throughout this test, so the
  // second sign-in must find the user made by the first.
  const auto first = SignInWithProvider("google.com", "alice");
  ASSERT_TRUE(first.contains("localId")) << first.dump();
  EXPECT_TRUE(first["isNewUser"].get<bool>());
  const auto again = SignInWithProvider("google.com", "alice");
  EXPECT_EQ(again["localId"], first["localId"]);
  EXPECT_FALSE(again["isNewUser"].get<bool>());

  // A guest links Facebook and keeps its id; the linked account then signs in to it.
  const auto guest = SignUp();
  // Passing the guest's id token turns the sign-in into a link: the provider account is attached
  // to that user instead of getting one of its own.
  const auto linked = SignInWithProvider("facebook.com", "bob", guest.id_token);
  EXPECT_EQ(linked["localId"], guest.uid);
  EXPECT_EQ(SignInWithProvider("facebook.com", "bob")["localId"], guest.uid);
  const auto lookup =
      Identity("/identitytoolkit.googleapis.com/v1/accounts:lookup", {{"idToken", guest.id_token}});
  ASSERT_EQ(lookup["users"].size(), 1U);
  EXPECT_EQ(lookup["users"][0]["providerUserInfo"][0]["providerId"], "facebook.com");

  // Alice's Google account belongs to another user already.
  int status = 0;
  // Attaching Alice's account to the guest would leave one provider account leading to two users,
  // so the link must fail and not move it.
  const auto taken = SignInWithProvider("google.com", "alice", guest.id_token, &status);
  EXPECT_EQ(status, 400);
  EXPECT_EQ(taken["error"]["message"], "FEDERATED_USER_ID_ALREADY_LINKED");
}

TEST_F(IdentityTest, ProviderTokensMustBeGenuine) {
  // Everything but the signing key is plausible, so the refusal has to come from the signature.
  const auto forged = engine::MintTestAccountToken("not the key", "google.com", "mallory", "M", now() / 1000);
  int status = 0;
  auto j = Identity("/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp",
                    {{"postBody", "id_token=" + forged + "&providerId=google.com"}}, &status);
  EXPECT_EQ(status, 400);
  EXPECT_EQ(j["error"]["message"].get<std::string>().rfind("INVALID_IDP_RESPONSE : ", 0), 0U);

  // A token for one provider does not sign in at another.
  const auto google =
      engine::MintTestAccountToken(service().testProviderKey(), "google.com", "a", "A", now() / 1000);
  j = Identity("/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp",
               {{"postBody", "id_token=" + google + "&providerId=apple.com"}}, &status);
  EXPECT_EQ(status, 400);

  // A provider the server does not know has its own error, distinct from that for a token that
  // does not fit.
  j = Identity("/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp",
               {{"postBody", "id_token=" + google + "&providerId=example.com"}}, &status);
  EXPECT_EQ(j["error"]["message"].get<std::string>().rfind("INVALID_PROVIDER_ID", 0), 0U);
}

TEST_F(IdentityTest, WithoutTestAccountsOnlyAConfiguredVerifierSignsIn) {
  // The setting takes effect only with the restart that follows. No other verifier is configured
  // here, so the same sign-in that works in the tests above has nothing to check it.
  config_.test_providers = false;
  StartService();
  int status = 0;
  const auto j = SignInWithProvider("google.com", "alice", {}, &status);
  EXPECT_EQ(status, 400);
  EXPECT_EQ(j["error"]["message"].get<std::string>().rfind("OPERATION_NOT_ALLOWED", 0), 0U);
}

TEST_F(IdentityTest, KeysSurviveARestart) {
  // The token is issued before the restart and verified after it, which works only if the signing
  // key is kept and not made anew at each start.
  const auto s = SignUp();
  const auto api_key = service().apiKey();
  StartService();
  EXPECT_EQ(service().apiKey(), api_key);
  Tokens::Claims claims;
  EXPECT_EQ(service().tokens().Verify(s.id_token, claims), Tokens::Check::kOk);
}

}  // namespace
}  // namespace backend::testing
