/*
 * Creates the identity client from the configured addresses and hands out function clients that
 * share its token source. Configure has to come before the first request. Calling it again
 * destroys the old identity client, so pointers from Identity must not be kept across it.
 */
#include "client/net/backend_connection.h"

namespace Vantor {

void BackendConnection::Configure(const engine::BackendEndpoints& endpoints,
                                  engine::IdentityClient::Clock clock) {
  m_Endpoints = endpoints;
  m_Identity = std::make_unique<engine::IdentityClient>(
      engine::IdentityEndpoints{endpoints.identity_url, endpoints.token_url, endpoints.api_key}, nullptr,
      nullptr, std::move(clock));
}

std::shared_ptr<engine::CallableClient> BackendConnection::CreateFunctions() const {
  if (!m_Endpoints || !m_Identity) return nullptr;
  return std::make_shared<engine::CallableClient>(m_Endpoints->functions_url, m_Identity->tokenSource());
}

std::string BackendConnection::GetUUID() const {
  return m_Identity && m_Identity->signedIn() ? m_Identity->uid() : std::string();
}

}  // namespace Vantor
