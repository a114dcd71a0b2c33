#pragma once
// What the bridges ask of layers that are not below them in the build (the request channel and
// identity) or of the desktop. Each hook is set by its layer when it starts; an unset hook is
// logged at its use and gives the neutral answer named here, never a made-up success.

#include <cstdint>
#include <functional>
#include <string>

namespace Vantor {

struct BridgeHooks {
  // The account UUID of the signed-in player (FirebaseManager.GetUUID); unset: empty.
  std::function<std::string()> accountUuid;
  // Seconds left on the running investigation (NetworkManager.GetInvestigationRemainTime); unset: 0.
  std::function<double()> investigationRemainSeconds;
  // The bad endings of the story (ScriptManager.GetBadEndingCount); unset: no WrongChoice_5.
  std::function<int()> storyBadEndingCount;
  // Opens an address in the system browser; unset: the desktop's own opener.
  std::function<bool(const std::string& url)> openUrl;
  // The client's UTC clock in epoch milliseconds (NetworkManager.GetCurrentUTCTime); unset: the
  // system clock.
  std::function<std::int64_t()> utcMillis;

  static BridgeHooks& Get();
  // Back to no hooks (tests).
  static void Reset();
};

// Through the hook, or the desktop's opener; only http and https addresses are opened.
bool OpenExternalUrl(const std::string& url);

}  // namespace Vantor
