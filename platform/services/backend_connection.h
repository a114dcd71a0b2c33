#pragma once
// Where the client's backend is: a deployment named by address, or, when none is set, the embedded
// service started in-process on a free loopback port. Either way the result is one set of
// endpoints for the identity and callable clients and the content downloads.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/embedded_backend.h"

namespace engine {

struct BackendSettings {
  std::string backend_url;  // http(s)://host:port of a deployment; empty: the embedded default
  std::string content_url;  // base of the content folders; empty: the backend's own host
  std::string api_key;      // a deployment's API key (the embedded one makes its own)
  // A deployment that offers the desktop's test accounts shares this key with the game.
  std::string test_account_key;
  std::string project = "veridane-local";
  std::string region = "us-central1";
  std::filesystem::path data_dir;     // embedded only: its database and keys
  std::filesystem::path content_dir;  // embedded only: the packed content it serves
  EmbeddedRecovery recovery = EmbeddedRecovery::kNone;  // embedded only: see EmbeddedRecovery
  // Embedded only: the public keys that prove purchases, ad rewards and offerwall credits (see
  // EmbeddedBackendOptions).
  std::string store_public_key;
  std::string ad_public_key;
  std::string offerwall_public_key;
  std::function<std::int64_t()> embedded_clock = nullptr;  // embedded only: see EmbeddedBackendOptions::clock
};

class BackendConnection {
 public:
  BackendConnection() = default;
  BackendConnection(const BackendConnection&) = delete;
  BackendConnection& operator=(const BackendConnection&) = delete;
  ~BackendConnection();

  // False with `error` set when the embedded service is needed and cannot start; `failure()`
  // then says why.
  bool Open(const BackendSettings& settings, std::string& error);
  void Close();

  [[nodiscard]] const BackendEndpoints& endpoints() const { return endpoints_; }
  [[nodiscard]] bool embedded() const { return embedded_ != nullptr; }
  [[nodiscard]] const EmbeddedStartError& failure() const { return failure_; }

 private:
  EmbeddedStartError failure_;
  std::unique_ptr<EmbeddedBackend> embedded_;
  BackendEndpoints endpoints_;
};

}  // namespace engine
