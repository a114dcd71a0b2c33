/*
 * Gives each server test a temporary directory, a real service listening on loopback and an HTTP
 * client for it. SetUp fills the directory and the settings, and StartService builds the service
 * from config_, so a test that changes a setting later calls StartService again. A session begins
 * with SignUp, receives its DT from GetAll and sends that DT with each Update. Requests that get
 * no answer are recorded as test failures.
 */
#include "tests/server/server_fixture.h"

#include <cstdlib>
#include <fstream>

#include "platform/services/test_accounts.h"
#include "server/economy/content_tables.h"

namespace backend::testing {

// The function's result is a string that itself holds JSON, so it is parsed a second time. A body
// without such a string gives a null Json, and a string that does not parse gives a discarded
// value instead of an exception.
Json CallReply::answer() const {
  if (!body.contains("result") || !body["result"].is_string()) return Json();
  return Json::parse(body["result"].get<std::string>(), nullptr, false);
}

void ServerTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vt-server-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the string itself, so pattern holds the real path only
  // after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::create_directories(dir_ / "content" / "AOS" / "2");
  std::filesystem::create_directories(dir_ / "content" / "AOS" / "3");
  std::filesystem::create_directories(dir_ / "content" / "AOS" / "latest");
  std::ofstream(dir_ / "content" / "AOS" / "3" / "BundleData.json") << R"({"bundles":[]})";
#ifdef VT_PACKED_CONTENT
  // The demo's tables price what the requests buy.
  const auto packed = std::filesystem::path(VT_PACKED_CONTENT) / "AOS" /
                      std::to_string(economy::ContentLibrary::NewestVersion(VT_PACKED_CONTENT));
  // The packed demo's newest scripts are placed in version 3, the highest numbered directory here.
  std::filesystem::copy_file(packed / "scripts", dir_ / "content" / "AOS" / "3" / "scripts");
#endif
  // Lies beside the content directory, not in it, so a test can ask for a file that must not be
  // served.
  std::ofstream(dir_ / "secret.txt") << "outside";
  config_.db = dir_ / "data.db";
  config_.content = dir_ / "content";
  config_.access_log = false;
  config_.threads = 16;
  // Tests call far faster than a player; the tests of the limits lower them again.
  config_.signups_per_minute = 0;
  config_.calls_per_second = 0;
  StartService();
}

void ServerTest::TearDown() {
  StopService();
  std::error_code ec;
  // The error code overload keeps a failed cleanup from throwing out of TearDown.
  std::filesystem::remove_all(dir_, ec);
}

// Stopping first makes this usable as a restart: the old service is gone before the new one opens
// the same database path.
void ServerTest::StartService() {
  StopService();
  // The clock reads now_ms_ at each call, so a test can move the time while the service runs.
  service_ = std::make_unique<Service>(config_, [this] { return now_ms_.load(); });
  ASSERT_TRUE(service_->Start());
  // The port is asked from the service, so the client can be made only after Start has succeeded.
  client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port());
  client_->set_read_timeout(5, 0);
}

void ServerTest::StopService() {
  client_.reset();
  service_.reset();
}

// A null status means the caller does not need it. When no answer comes, status is left as it was.
nlohmann::json ServerTest::Identity(const std::string& path, const nlohmann::json& body, int* status) {
  auto res = client_->Post(path + "?key=" + service_->apiKey(), body.dump(), "application/json");
  if (!res) {
    ADD_FAILURE() << "no answer from " << path;
    return {};
  }
  if (status != nullptr) *status = res->status;
  return nlohmann::json::parse(res->body, nullptr, false);
}

Session ServerTest::SignUp() {
  const auto j =
      Identity("/identitytoolkit.googleapis.com/v1/accounts:signUp", {{"returnSecureToken", true}});
  // DT stays 0 until the first GetAll.
  return {j.value("localId", ""), j.value("idToken", ""), j.value("refreshToken", ""), 0};
}

nlohmann::json ServerTest::SignInWithProvider(const std::string& provider, const std::string& account,
                                              const std::string& link_token, int* status) {
  // The test clock runs in milliseconds and is divided down to seconds for the token.
  const auto token = engine::MintTestAccountToken(service_->testProviderKey(), provider, account, "Tester",
                                                  now_ms_.load() / 1000);
  nlohmann::json body = {{"postBody", "id_token=" + token + "&providerId=" + provider},
                         {"requestUri", "http://localhost"},
                         {"returnSecureToken", true}};
  // With a link token the request also carries an existing user's idToken; without one it is a
  // plain sign-in.
  if (!link_token.empty()) body["idToken"] = link_token;
  return Identity("/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp", body, status);
}

CallReply ServerTest::Call(const std::string& name, const nlohmann::json& data, const std::string& id_token) {
  httplib::Headers headers;
  if (!id_token.empty()) headers.emplace("Authorization", "Bearer " + id_token);
  auto res = client_->Post("/veridane-local/us-central1/" + name, headers,
                           nlohmann::json{{"data", data}}.dump(), "application/json");
  if (!res) {
    ADD_FAILURE() << "no answer from " << name;
    return {};
  }
  return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
}

Json ServerTest::GetAll(Session& s) {
  const auto reply =
      Call("onGetAllV2", {{"UUID", s.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", "0"}}, s.id_token);
  const auto answer = reply.answer();
  // An answer without DT, such as an error, leaves the session's last stamp in place.
  if (answer.is_object() && answer.contains("DT")) s.dt = answer["DT"].get<std::int64_t>();
  return answer;
}

CallReply ServerTest::Update(const Session& s, const Json& packet) {
  // The packet travels as a string of JSON inside the JSON request, and DT as a decimal string.
  return Call("onUpdateUserData", {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", packet.dump()}},
              s.id_token);
}

}  // namespace backend::testing
