#pragma once
// BackendConnection: where the backend answers and the clients that speak to it, shared by the
// request channel and the identity layer. It stands where a backend SDK's default app instance
// would: configured once at start-up with the backend's addresses, then asked for its identity
// client and for a callable-functions client that sends the signed-in user's token.

#include <memory>
#include <optional>
#include <string>

#include "client/core/singleton.h"
#include "platform/services/callable_client.h"
#include "platform/services/embedded_backend.h"
#include "platform/services/identity_client.h"

namespace Vantor {

class BackendConnection : public SingletonObject<BackendConnection> {
 public:
  // `clock` drives the identity client's token expiry (epoch seconds); empty: the system clock.
  void Configure(const engine::BackendEndpoints& endpoints, engine::IdentityClient::Clock clock = {});
  [[nodiscard]] bool IsConfigured() const { return static_cast<bool>(m_Identity); }

  // None before Configure.
  [[nodiscard]] engine::IdentityClient* Identity() const { return m_Identity.get(); }
  // A functions client carrying the identity's tokens; none before Configure.
  [[nodiscard]] std::shared_ptr<engine::CallableClient> CreateFunctions() const;
  // The signed-in account's user id; empty when nobody is signed in.
  [[nodiscard]] std::string GetUUID() const;
  [[nodiscard]] const std::optional<engine::BackendEndpoints>& Endpoints() const { return m_Endpoints; }

 private:
  friend class SingletonObject<BackendConnection>;
  BackendConnection() = default;

  std::optional<engine::BackendEndpoints> m_Endpoints;
  std::unique_ptr<engine::IdentityClient> m_Identity;
};

}  // namespace Vantor
