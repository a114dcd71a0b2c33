#pragma once
// A real service on a free loopback port with its own data, content folder and clock, and a
// plain HTTP client that speaks to it the way the game's clients do.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "server/service.h"
#include "server/tokens.h"

namespace backend::testing {

struct Session {
  std::string uid;
  std::string id_token;
  std::string refresh_token;
  std::int64_t dt = 0;  // the session stamp of the last get-all
};

struct CallReply {
  int status = 0;
  nlohmann::json body;  // the protocol's JSON
  // The answer's own JSON (the result text parsed), when the call succeeded.
  [[nodiscard]] Json answer() const;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or restarts) the service over the same data.
  void StartService();
  void StopService();

  Service& service() { return *service_; }
  httplib::Client& http() { return *client_; }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
  void AdvanceClock(std::int64_t ms) { now_ms_ += ms; }
  [[nodiscard]] std::int64_t now() const { return now_ms_.load(); }

  // Identity endpoints, with the API key.
  nlohmann::json Identity(const std::string& path, const nlohmann::json& body, int* status = nullptr);
  Session SignUp();
  // A test account's provider sign-in; `link_token` links it to that account instead.
  nlohmann::json SignInWithProvider(const std::string& provider, const std::string& account,
                                    const std::string& link_token = {}, int* status = nullptr);

  CallReply Call(const std::string& name, const nlohmann::json& data, const std::string& id_token);
  // Get-all for the session's user; updates its stamp. Returns the answer.
  Json GetAll(Session& s);
  // onUpdateUserData with the session's stamp.
  CallReply Update(const Session& s, const Json& packet);

  ServerConfig config_;

 private:
  std::filesystem::path dir_;
  std::atomic<std::int64_t> now_ms_{1'700'000'000'000};
  std::unique_ptr<Service> service_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace backend::testing
