/*
 * Pops its own layer when the clip raises END_ANIMATION; the callback the background gave to Push
 * then finishes the row.
 */
#include "client/vn/ui_blinking_eyes.h"

#include "client/core/game_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIBlinkingEyes, "UIBlinkingEyes")

namespace Vantor {

void UIBlinkingEyes::Initialization() {
  VtLayer::Initialization();
  TopCheckable = false;
}

void UIBlinkingEyes::END_ANIMATION() { GameManager::Instance().Pop<UIBlinkingEyes>(); }

}  // namespace Vantor
