#include "platform/services/jwt.h"
#include "platform/services/test_accounts.h"
#include "server/error_codes.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using StrictInputTest = ServerTest;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The same signature with some of the last character's unused bits set.
std::string Respelled(const std::string& token, std::size_t bits) {
  auto out = token;
  out.back() = kAlphabet[kAlphabet.find(out.back()) ^ bits];
  return out;
}

TEST_F(StrictInputTest, IdTokensAreCheckedStrictly) {
  const auto s = SignUp();
  const long long now_s = now() / 1000;
  const nlohmann::json good = {{"iss", "https://securetoken.google.com/veridane-local"},
                               {"aud", "veridane-local"},
                               {"sub", s.uid},
                               {"iat", now_s},
                               {"exp", now_s + 3600}};
  const auto mint = [&](const nlohmann::json& claims) {
    return engine::jwt::SignHs256(claims, service().config().signing_key);
  };
  const auto with = [&](const char* name, const nlohmann::json& value) {
    auto c = good;
    c[name] = value;
    return mint(c);
  };
  const auto without = [&](const char* name) {
    auto c = good;
    c.erase(name);
    return mint(c);
  };
  const nlohmann::json envelope = {{"UUID", s.uid}};
  ASSERT_EQ(Call("onGetAllV2", envelope, mint(good)).status, 200);
  // Within the skew a slightly fast clock is forgiven.
  ASSERT_EQ(Call("onGetAllV2", envelope, with("iat", now_s + 30)).status, 200);

  const std::pair<const char*, std::string> refused[] = {
      {"aud as a list", with("aud", {"veridane-local"})},
      {"a numeric sub", with("sub", 12345)},
      {"a sub of another type", with("sub", nlohmann::json::object())},
      {"issued in the future", with("iat", now_s + 600)},
      {"not valid before later", with("nbf", now_s + 600)},
      {"an nbf that is not a time", with("nbf", "soon")},
      {"no issue time", without("iat")},
      {"exp as text", with("exp", std::to_string(now_s + 3600))},
      {"respelled signature 1", Respelled(mint(good), 1)},
      {"respelled signature 2", Respelled(mint(good), 2)},
      {"respelled signature 3", Respelled(mint(good), 3)},
      {"padded signature", mint(good) + "="},
      {"claims that are a list", "W10." + engine::jwt::Base64UrlEncode("[]") + ".x"},
  };
  for (const auto& [what, token] : refused) {
    const auto reply = Call("onGetAllV2", envelope, token);
    EXPECT_EQ(reply.status, 401) << what;
    EXPECT_EQ(reply.body["error"]["status"], "UNAUTHENTICATED") << what;
    int status = 0;
    const auto lookup =
        Identity("/identitytoolkit.googleapis.com/v1/accounts:lookup", {{"idToken", token}}, &status);
    EXPECT_EQ(status, 400) << what;
    EXPECT_EQ(lookup["error"]["message"], "INVALID_ID_TOKEN") << what;
  }
}

TEST_F(StrictInputTest, MalformedIdentityInputAnswers400) {
  const long long now_s = now() / 1000;
  const auto provider_token = [&](const nlohmann::json& changes) {
    nlohmann::json claims = {{"iss", engine::kTestAccountIssuer},
                             {"aud", "google.com"},
                             {"sub", "alice"},
                             {"name", "Alice"},
                             {"iat", now_s},
                             {"exp", now_s + 600}};
    claims.update(changes);
    return engine::jwt::SignHs256(claims, service().testProviderKey());
  };
  const auto sign_in = [&](const std::string& post_body) {
    return nlohmann::json{{"postBody", post_body}, {"requestUri", "http://localhost"}};
  };
  const std::string good = provider_token(nlohmann::json::object());
  struct Case {
    const char* what;
    nlohmann::json body;
    int status;
  };
  const Case cases[] = {
      {"bad UTF-8 in providerId", sign_in("id_token=" + good + "&providerId=%C3%28"), 400},
      {"a provider token with aud as a list",
       sign_in("id_token=" + provider_token({{"aud", {"google.com"}}}) + "&providerId=google.com"), 400},
      {"a provider token with a numeric sub",
       sign_in("id_token=" + provider_token({{"sub", 7}}) + "&providerId=google.com"), 400},
      {"an expired provider token",
       sign_in("id_token=" + provider_token({{"exp", now_s}}) + "&providerId=google.com"), 400},
      {"a respelled provider signature", sign_in("id_token=" + Respelled(good, 2) + "&providerId=google.com"),
       400},
      {"postBody as a number", {{"postBody", 5}}, 400},
      // Optional members of the wrong type are left out.
      {"a display name that is no text",
       sign_in("id_token=" + provider_token({{"name", {1, 2}}}) + "&providerId=google.com"), 200},
      {"idToken as an object",
       {{"postBody", "id_token=" + good + "&providerId=google.com"}, {"idToken", {{"a", 1}}}},
       200},
  };
  for (const auto& c : cases) {
    int status = 0;
    const auto j = Identity("/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp", c.body, &status);
    EXPECT_EQ(status, c.status) << c.what << ": " << j.dump();
    if (c.status != 200) {
      EXPECT_TRUE(j["error"]["message"].is_string()) << c.what;
    }
  }
  int status = 0;
  Identity("/identitytoolkit.googleapis.com/v1/accounts:lookup", {{"idToken", 42}}, &status);
  EXPECT_EQ(status, 400);
  // An unknown function named in bad UTF-8 is still a plain 404.
  auto res = http().Post("/veridane-local/us-central1/on%C3%28", R"({"data":{}})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST_F(StrictInputTest, AnAccountCannotOutgrowItsLimit) {
  config_.max_account_bytes = 8 * 1024;
  StartService();
  auto s = SignUp();
  GetAll(s);
  ASSERT_EQ(Update(s, Json{{"NICK", std::string(2000, 'n')}}).answer()["NICK"].get<std::string>().size(),
            2000U);
  EXPECT_EQ(Update(s, Json{{"FOLLOWING", {{"MEMO", std::string(7000, 'm')}}}}).answer()["ERROR"],
            kErrorAccountTooLarge);
  const auto all = GetAll(s);
  EXPECT_FALSE(all.contains("FOLLOWING"));
  EXPECT_EQ(all["NICK"].get<std::string>().size(), 2000U);
  // Shrinking it again is always allowed.
  ASSERT_EQ(Update(s, Json{{"FOLLOWING", {{"MEMO", std::string(3000, 'm')}}}}).answer().count("ERROR"), 0U);
  EXPECT_EQ(Update(s, Json{{"FOLLOWING", nullptr}}).answer()["FOLLOWING"], nullptr);
}

}  // namespace
}  // namespace backend::testing
