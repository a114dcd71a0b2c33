// The callable and identity clients against the real service on loopback.

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/log/log.h"
#include "platform/services/backend_connection.h"
#include "platform/services/callable_client.h"
#include "platform/services/embedded_backend.h"
#include "platform/services/identity_client.h"
#include "platform/services/test_accounts.h"
#include "platform/storage/preferences.h"
#include "server/embedded.h"
#include "server/service.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

// Interpret turns one HTTP answer into ok, a status code and a text, so the table needs no server.
// An error member outranks both HTTP 200 and a result beside it. When the error carries no status
// of its own, the HTTP status supplies the code, as 403 does with PERMISSION_DENIED.
TEST(CallableAnswers, ReadByTheProtocolsRules) {
  struct Case {
    const char* what;
    long status;
    std::string body;
    bool ok;
    const char* code;
    const char* text;
  };
  // The text result and the structured result must both come out as {"A":1}, so callers parse one
  // form whichever way the service wrapped it. A null result is a success with empty text, while a
  // missing result is INTERNAL.
  const Case cases[] = {
      {"a text result", 200, R"({"result":"{\"A\":1}"})", true, "", R"({"A":1})"},
      {"a structured result", 200, R"({"result":{"A":1}})", true, "", R"({"A":1})"},
      {"a null result", 200, R"({"result":null})", true, "", ""},
      {"an error object with HTTP 200", 200, R"({"error":{"status":"ABORTED","message":"m"},"result":"x"})",
       false, "ABORTED", ""},
      {"an error with its HTTP status only", 403, R"({"error":{"message":"no"}})", false, "PERMISSION_DENIED",
       ""},
      {"a body that is not JSON", 200, "<html>", false, "INTERNAL", ""},
      {"no result", 200, R"({"other":1})", false, "INTERNAL", ""},
      {"a failed HTTP status", 503, "{}", false, "UNAVAILABLE", ""},
  };
  for (const auto& c : cases) {
    HttpResponse r;
    r.transport_ok = true;
    r.status = c.status;
    r.body = c.body;
    const auto result = CallableClient::Interpret(r);
    EXPECT_EQ(result.ok, c.ok) << c.what;
    EXPECT_EQ(result.status, c.code) << c.what;
    EXPECT_EQ(result.text, c.text) << c.what;
  }
  // transport_ok is left at its default here, and no status or body is set. The caller sees the
  // same UNAVAILABLE as for HTTP 503.
  HttpResponse lost;
  lost.error = "Connection refused";
  EXPECT_EQ(CallableClient::Interpret(lost).status, "UNAVAILABLE");
}

// Runs a backend service inside the test process and drives clients against it frame by frame. The
// service and the identity clients read separate fake clocks, so a test can expire tokens without
// waiting or make the two sides disagree about the time.
class ServicesTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    backend::ServerConfig config;
    config.db = tempDir() / "backend.db";
    config.access_log = false;
    config.threads = 8;
    config.keep_alive_seconds = 0;  // the shared HTTP client keeps connections; stop without waiting
    service_ = std::make_unique<backend::Service>(config, [this] { return server_now_ms_.load(); });
    // A failure here returns from SetUp at once, and GoogleTest then skips the test body, so no
    // test runs with endpoints_ and prefs_ unset.
    ASSERT_TRUE(service_->Start());
    endpoints_ = {service_->baseUrl() + "/identitytoolkit.googleapis.com/v1",
                  service_->baseUrl() + "/securetoken.googleapis.com/v1", service_->apiKey()};
    prefs_ = std::make_unique<PreferenceStore>(tempDir() / "data" / "prefs.json");
  }
  void TearDown() override {
    // The service has its database in the temporary folder, so it is destroyed before the base
    // fixture is torn down.
    service_.reset();
    EngineTest::TearDown();
  }

  // Clients made here share prefs_, so a second one starts from whatever account the first stored.
  // The clock lambda captures the fixture, which therefore has to outlive the client.
  std::unique_ptr<IdentityClient> NewIdentity() {
    return std::make_unique<IdentityClient>(endpoints_, prefs_.get(), nullptr,
                                            [this] { return client_now_s_.load(); });
  }

  // Runs frames until the condition holds or five real seconds pass. It uses the steady clock, so
  // moving the fake clocks cannot shorten or stretch the limit. The condition is tested once more
  // at the end, so an answer that arrives in the last frame still counts.
  template <class F>
  bool FramesUntil(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // Makes an asynchronous identity call look synchronous: start receives the callback that fills
  // got, and frames run until it is filled. A timeout records a failure and returns a default
  // outcome, so the calling test goes on to its own check.
  IdentityOutcome Wait(const std::function<void(IdentityClient::Done)>& start) {
    std::optional<IdentityOutcome> got;
    start([&](IdentityOutcome o) { got = std::move(o); });
    EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
    return got.value_or(IdentityOutcome{});
  }

  // The client is a local, so it has to stay in scope until the answer arrives; the wait before
  // the return ensures that. It takes its token from the identity client, which is how the expiry
  // tests reach the refresh path.
  CallableResult CallGetAll(IdentityClient& id) {
    CallableClient functions(service_->functionsUrl(), id.tokenSource());
    std::optional<CallableResult> got;
    functions.Call("onGetAllV2",
                   nlohmann::json{{"UUID", id.uid()}, {"COUNTRY", "English"}, {"LOCAL_DT", "0"}},
                   [&](CallableResult r) { got = std::move(r); });
    EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
    return got.value_or(CallableResult{});
  }

  // The service counts milliseconds and the client seconds, so 3601 adds 3,601,000 to one clock
  // and 3601 to the other.
  void AdvanceBoth(std::int64_t seconds) {
    server_now_ms_ += seconds * 1000;
    client_now_s_ += seconds;
  }

  // Both clocks start at the same instant in their own units. They are atomic because the service,
  // set up with eight threads, can read its clock while the test moves it.
  std::atomic<std::int64_t> server_now_ms_{1'700'000'000'000};
  std::atomic<std::int64_t> client_now_s_{1'700'000'000};
  std::unique_ptr<backend::Service> service_;
  IdentityEndpoints endpoints_;
  std::unique_ptr<PreferenceStore> prefs_;
};

TEST_F(ServicesTest, GuestSignsUpCallsAndKeepsTheRefreshTokenPrivate) {
  // The file stays attached to the log for the rest of this program; only this test adds one.
  const auto log_file = tempDir() / "debug.log";
  SetLogFile(log_file.string());
  auto id = NewIdentity();
  ASSERT_TRUE(Wait([&](auto done) { id->SignUpAnonymously(done); }).ok);
  ASSERT_TRUE(id->signedIn());
  EXPECT_EQ(id->provider(), "anonymous");

  const auto result = CallGetAll(*id);
  ASSERT_TRUE(result.ok) << result.status << " " << result.message;
  const auto data = nlohmann::json::parse(result.text);
  EXPECT_EQ(data["ROUND"]["MAIN_INDEX"], 0);  // a new player starts with the prologue
  EXPECT_TRUE(data.contains("DT"));

  const auto refresh = prefs_->GetString("IdentityRefreshToken");
  ASSERT_FALSE(refresh.empty());
  struct stat st {};
  ASSERT_EQ(::stat(prefs_->file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);
  // Later writes by anyone keep the file private.
  prefs_->SetInt("Other", 1);
  ASSERT_EQ(::stat(prefs_->file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);

  // A refused refresh is logged by its code only.
  prefs_->SetString("IdentityRefreshToken", refresh + "0");
  auto broken = NewIdentity();
  EXPECT_EQ(Wait([&](auto done) { broken->Refresh(done); }).error, "INVALID_REFRESH_TOKEN");
  EXPECT_FALSE(broken->signedIn());
  std::ifstream in(log_file);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The refused token is the original plus "0", so searching for the original would find either of
  // them in the log.
  EXPECT_EQ(logged.find(refresh), std::string::npos);
}

TEST_F(ServicesTest, AnExpiredTokenIsRefreshedAndTheCallSucceeds) {
  auto id = NewIdentity();
  ASSERT_TRUE(Wait([&](auto done) { id->SignUpAnonymously(done); }).ok);
  std::string first;
  // No frame runs between this call and the check below, so a token that is still valid has to
  // reach the callback before GetIdToken returns.
  id->GetIdToken(false, [&](std::optional<std::string> t) { first = t.value_or(""); });
  EXPECT_FALSE(first.empty());

  // Both clocks pass the hour: the client refreshes before calling.
  AdvanceBoth(3601);
  ASSERT_TRUE(CallGetAll(*id).ok);
  // More than 3000 seconds left proves that a new token came in, because the first one ran out
  // when the clocks moved.
  EXPECT_GT(id->idTokenSecondsLeft(), 3000);

  // Only the service's clock moves (a wrong device clock): the refused call is retried once.
  server_now_ms_ += 3601 * 1000;
  // By the client's clock the token is still good, so it is sent as it is. The call can succeed
  // only if the refusal leads to a new token and a second attempt.
  const auto result = CallGetAll(*id);
  EXPECT_TRUE(result.ok) << result.status << " " << result.message;
}

TEST_F(ServicesTest, ARestartedClientSignsInWithTheStoredAccount) {
  std::string uid;
  {
    // The inner scope destroys the first client, which leaves the preference store as the link
    // between the two.
    auto id = NewIdentity();
    ASSERT_TRUE(Wait([&](auto done) { id->SignUpAnonymously(done); }).ok);
    uid = id->uid();
  }
  auto again = NewIdentity();
  // Nothing has been sent yet and no frame has run, so the signed-in state and the user id must
  // come from the stored preferences.
  EXPECT_TRUE(again->signedIn());
  EXPECT_EQ(again->uid(), uid);
  EXPECT_TRUE(Wait([&](auto done) { again->Reload(done); }).ok);
  EXPECT_TRUE(CallGetAll(*again).ok);
  again->SignOut();
  EXPECT_FALSE(NewIdentity()->signedIn());
}

TEST_F(ServicesTest, ProviderSignInAndLinkingKeepTheUserId) {
  // Tokens are stamped with the service's fake time, turned from milliseconds into seconds. A
  // token stamped with real time would disagree with the clock the service reads.
  const auto token = [&](const char* provider, const char* account) {
    return MintTestAccountToken(service_->testProviderKey(), provider, account, "Tester",
                                server_now_ms_ / 1000);
  };
  auto id = NewIdentity();
  ASSERT_TRUE(Wait([&](auto done) { id->SignUpAnonymously(done); }).ok);
  const auto guest = id->uid();
  ASSERT_TRUE(Wait([&](auto done) {
                id->LinkProvider("google.com", "id_token", token("google.com", "g1"), done);
              }).ok);
  EXPECT_EQ(id->uid(), guest);

  auto other = NewIdentity();
  // A new client picks up the guest account from the shared preferences. Signing out first makes
  // the next step a plain provider sign-in, so the matching user id must come from the link made
  // on the service.
  other->SignOut();
  ASSERT_TRUE(Wait([&](auto done) {
                other->SignInWithProvider("google.com", "id_token", token("google.com", "g1"), done);
              }).ok);
  EXPECT_EQ(other->uid(), guest);

  auto fresh = NewIdentity();
  fresh->SignOut();
  ASSERT_TRUE(Wait([&](auto done) {
                fresh->SignInWithProvider("facebook.com", "access_token", token("facebook.com", "f9"), done);
              }).ok);
  EXPECT_NE(fresh->uid(), guest);
  // g1 already belongs to the guest and f9 has its own user, so linking must fail rather than move
  // g1 or merge the two users.
  const auto taken = Wait(
      [&](auto done) { fresh->LinkProvider("google.com", "id_token", token("google.com", "g1"), done); });
  EXPECT_FALSE(taken.ok);
  EXPECT_EQ(taken.error, "FEDERATED_USER_ID_ALREADY_LINKED");
}

TEST_F(ServicesTest, TheEmbeddedBackendServesOnAFreeLoopbackPort) {
  // The folder name 4 is what the service later reports as BUNDLE_VERSION for AOS, so the two
  // numbers have to change together.
  std::filesystem::create_directories(tempDir() / "content" / "AOS" / "4");
  std::ofstream(tempDir() / "content" / "AOS" / "4" / "BundleData.json") << "{}";
  // The factory is shared by the whole program. It is cleared as soon as the backend exists, so
  // other tests do not inherit it.
  SetEmbeddedBackendFactory(backend::MakeEmbeddedBackend);
  auto embedded = MakeEmbeddedBackend();
  SetEmbeddedBackendFactory(nullptr);
  ASSERT_TRUE(embedded);
  EmbeddedStartError error;
  const auto endpoints = embedded->Start({tempDir() / "embedded", tempDir() / "content", EmbeddedRecovery::kNone, {}, {}}, error);
  ASSERT_TRUE(endpoints) << error.message;
  // rfind with position 0 tests for a prefix, since the port that follows differs from run to run.
  EXPECT_EQ(endpoints->content_url.rfind("http://127.0.0.1:", 0), 0U);
  EXPECT_TRUE(std::filesystem::exists(tempDir() / "embedded" / "backend.db"));

  CallableClient functions(endpoints->functions_url);
  std::optional<CallableResult> got;
  functions.Call("onGetServerDataV2", std::nullopt, [&](CallableResult r) { got = std::move(r); });
  ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
  ASSERT_TRUE(got->ok) << got->message;
  EXPECT_EQ(nlohmann::json::parse(got->text)["PLATFORM"]["AOS"]["BUNDLE_VERSION"], 4);
  embedded->Stop();
}

TEST_F(ServicesTest, ABackendAddressIsUsedAsGivenElseTheEmbeddedOneStarts) {
  BackendConnection remote;
  std::string error;
  BackendSettings given;
  given.backend_url = "https://backend.example:8443/";
  given.api_key = "K1";
  // The .example domain is reserved and has no server, so opening a given address must not depend
  // on an answer. The final slash of the address must not be doubled when paths are joined to it.
  ASSERT_TRUE(remote.Open(given, error));
  EXPECT_FALSE(remote.embedded());
  EXPECT_EQ(remote.endpoints().functions_url, "https://backend.example:8443/veridane-local/us-central1");
  EXPECT_EQ(remote.endpoints().identity_url,
            "https://backend.example:8443/identitytoolkit.googleapis.com/v1");
  EXPECT_EQ(remote.endpoints().content_url, "https://backend.example:8443/");
  EXPECT_EQ(remote.endpoints().api_key, "K1");

  // No address and no embedded service in this program: a clear error, not a silent default.
  SetEmbeddedBackendFactory(nullptr);
  BackendConnection none;
  EXPECT_FALSE(none.Open({}, error));
  EXPECT_FALSE(error.empty());

  SetEmbeddedBackendFactory(backend::MakeEmbeddedBackend);
  BackendConnection local;
  BackendSettings settings;
  settings.data_dir = tempDir() / "local";
  // A content address given by the caller replaces the embedded service's own, and gains the
  // closing slash it lacks here.
  settings.content_url = "http://cdn.example/content";
  ASSERT_TRUE(local.Open(settings, error)) << error;
  SetEmbeddedBackendFactory(nullptr);
  EXPECT_TRUE(local.embedded());
  EXPECT_EQ(local.endpoints().content_url, "http://cdn.example/content/");
  // No clock is passed, unlike in NewIdentity, because this backend does not read the fixture's
  // fake time.
  IdentityClient id({local.endpoints().identity_url, local.endpoints().token_url, local.endpoints().api_key},
                    prefs_.get());
  EXPECT_TRUE(Wait([&](auto done) { id.SignUpAnonymously(done); }).ok);
  local.Close();
}

}  // namespace
}  // namespace engine
