#include "client/screens/hub/hub_hooks.h"

#include <string>

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "platform/log/log.h"

namespace Vantor {

HubHooks& GetHubHooks() {
  static HubHooks hooks;
  return hooks;
}

void ShowNotAvailable(std::string_view screen) {
  engine::LogInfo("hub: {} is not built yet", screen);
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
  popup->UpdateUI(std::string(screen) + " is not available yet.");
}

void PushOrExplain(const HubHooks::Push& push, std::string_view screen) {
  if (push) {
    push();
  } else {
    ShowNotAvailable(screen);
  }
}

void PushShop(bool packageTab) {
  if (auto& shop = GetHubHooks().pushShop) {
    shop(packageTab);
  } else {
    ShowNotAvailable("The shop");
  }
}

void PushOrSkip(const HubHooks::Push& push, std::string_view what) {
  if (push) {
    push();
  } else {
    engine::LogInfo("hub: {} is not built yet; skipped", what);
  }
}

}  // namespace Vantor
