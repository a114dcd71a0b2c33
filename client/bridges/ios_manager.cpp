/*
 * Hands each platform answer to the callback kept by the matching request, at most once per
 * request. Both sign-in kinds share one slot, so a newer request replaces the older.
 */
#include "client/bridges/ios_manager.h"

#include <utility>

namespace Vantor {

void iOSManager::DisposeObject() {
  m_SignInCallback = nullptr;
  m_ResultCallback = nullptr;
  SingletonGameObject<iOSManager>::DisposeObject();
}

void iOSManager::ResSignInWithGoogle(const std::string& token) {
  // The slot is emptied before the call, so the callback may start a new request without losing
  // it.
  if (auto pending = std::exchange(m_SignInCallback, nullptr)) pending(token);
}

void iOSManager::ResGameCenter(const std::string& uuid) {
  if (auto pending = std::exchange(m_SignInCallback, nullptr)) pending(uuid);
}

void iOSManager::ReceiveResult(const std::string& error) {
  if (auto pending = std::exchange(m_ResultCallback, nullptr)) pending(error.empty());
}

}  // namespace Vantor
