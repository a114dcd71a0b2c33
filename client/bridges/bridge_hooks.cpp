#include "client/bridges/bridge_hooks.h"

#include <SDL.h>

#include "platform/log/log.h"

namespace Vantor {

BridgeHooks& BridgeHooks::Get() {
  static BridgeHooks hooks;
  return hooks;
}

void BridgeHooks::Reset() { Get() = BridgeHooks{}; }

bool OpenExternalUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    engine::LogWarning("not opening an address that is not http or https");
    return false;
  }
  if (const auto& open = BridgeHooks::Get().openUrl) return open(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::LogWarning("the desktop could not open the address: {}", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace Vantor
