/*
 * Holds the replaceable hooks in one shared object and opens web addresses through them.
 * OpenExternalUrl checks the scheme, then uses the hook if set, otherwise the desktop's opener.
 */
#include "client/bridges/bridge_hooks.h"

#include "platform/log/log.h"
#include "platform/render/open_url.h"

namespace Vantor {

BridgeHooks& BridgeHooks::Get() {
  static BridgeHooks hooks;
  return hooks;
}

void BridgeHooks::Reset() { Get() = BridgeHooks{}; }

void ForEachHook(const BridgeHooks& h, const HookVisitor& visit) {
  // The count is derived from the struct's size, so adding a hook stops the build until it is
  // visited below.
  static_assert(HookCount(sizeof(BridgeHooks)) == 4, "list every hook of BridgeHooks here");
  visit({"BridgeHooks.accountUuid", bool(h.accountUuid), true});
  visit({"BridgeHooks.investigationRemainSeconds", bool(h.investigationRemainSeconds), true});
  visit({"BridgeHooks.openUrl", bool(h.openUrl), true});
  visit({"BridgeHooks.utcMillis", bool(h.utcMillis), true});
}

bool OpenExternalUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    engine::LogWarning("not opening an address that is not http or https");
    return false;
  }
  if (const auto& open = BridgeHooks::Get().openUrl) return open(url);
  if (std::string error; !engine::OpenUrl(url, error)) {
    engine::LogWarning("the desktop could not open the address: {}", error);
    return false;
  }
  return true;
}

}  // namespace Vantor
