#pragma once
// veridane-server as an object: identity endpoints, callable functions and the content host over
// HTTP, behind the front door (front_door.h). The program runs one; the client starts one in-process as its
// embedded default; tests start one on a free loopback port.

#include <memory>
#include <string>

#include "server/config.h"
#include "server/front_door.h"
#include "server/providers.h"
#include "server/rate_limiter.h"
#include "server/store.h"

namespace backend {

class Functions;
class IdentityService;
class Tokens;

class Service {
 public:
  // Opens the store of `config.db` (unless `store` is given) and loads or makes the keys.
  // `providers` checks federated sign-ins; without one, the test accounts when the settings allow
  // them, else no provider sign-in. Throws std::runtime_error when the data cannot be opened.
  explicit Service(ServerConfig config, Clock clock = SystemNowMs, std::unique_ptr<Store> store = nullptr,
                   std::unique_ptr<ProviderVerifier> providers = nullptr);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds the address and serves on a background thread. False when the address cannot be bound.
  bool Start();
  // Binds and serves on the calling thread until Stop.
  bool Run();
  void Stop();

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string baseUrl() const;       // http://host:port
  [[nodiscard]] std::string functionsUrl() const;  // baseUrl/{project}/{region}
  [[nodiscard]] const std::string& apiKey() const { return config_.api_key; }
  [[nodiscard]] const std::string& testProviderKey() const { return config_.test_provider_key; }
  [[nodiscard]] const ServerConfig& config() const { return config_; }
  [[nodiscard]] Store& store() { return *store_; }
  [[nodiscard]] const Tokens& tokens() const { return *tokens_; }

 private:
  void LoadKeys();
  // From the header alone: the route exists, the key or token holds, the rate allows it.
  Admission Admit(const HttpRequest& head);
  HttpResponse Handle(HttpRequest& req);
  HttpResponse Identity(const HttpRequest& req, const std::string& method);
  HttpResponse Refresh(const HttpRequest& req);
  HttpResponse Function(const HttpRequest& req, const std::string& name);
  bool Bind();

  ServerConfig config_;
  Clock clock_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Tokens> tokens_;
  std::unique_ptr<ProviderVerifier> providers_;
  std::unique_ptr<IdentityService> identity_;
  std::unique_ptr<Functions> functions_;
  RateLimiter signups_;
  RateLimiter calls_;
  std::unique_ptr<FrontDoor> http_;
  int port_ = 0;
};

}  // namespace backend
