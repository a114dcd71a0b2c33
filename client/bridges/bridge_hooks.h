#pragma once
// Where the bridges' answers from other layers can be replaced (tests, or a layer that knows
// better). All are optional: unset, each falls back to the layer named beside it.

#include <cstdint>
#include <functional>
#include <string>

#include "client/core/hook_list.h"

namespace Vantor {

struct BridgeHooks {
  // The account UUID of the signed-in player; unset: the backend connection's.
  std::function<std::string()> accountUuid;
  // Seconds left on the running investigation; unset: NetworkManager.GetInvestigationRemainTime.
  std::function<double()> investigationRemainSeconds;
  // Opens an address in the system browser; unset: the desktop's own opener.
  std::function<bool(const std::string& url)> openUrl;
  // The UTC clock in epoch milliseconds of the conversion reports; unset: the system clock.
  std::function<std::int64_t()> utcMillis;

  static BridgeHooks& Get();
  // Back to no hooks (tests).
  static void Reset();
};

void ForEachHook(const BridgeHooks& hooks, const HookVisitor& visit);

// Through the hook, or the desktop's opener; only http and https addresses are opened.
bool OpenExternalUrl(const std::string& url);

}  // namespace Vantor
