/*
 * Sets up the shared generic popup as a question; the return value only says whether it was asked,
 * since the answer comes later through `yes`.
 */
#include "client/settings/ask_popup.h"

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "platform/log/log.h"

namespace Vantor {

bool AskYesNo(int localTextCode, std::function<void()> yes) {
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) {
    engine::LogWarning("no popup to ask with (text {})", localTextCode);
    // `yes` is dropped without being run.
    return false;
  }
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, std::move(yes));
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(localTextCode, false);
  return true;
}

}  // namespace Vantor
