/*
 * Pops the logo layer when its animation's end handler is called.
 */
#include "client/core/ui_logo.h"

#include "client/core/game_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UILogo, "UILogo")

void UILogo::EndAnimation() { Vantor::GameManager::Instance().Pop<UILogo>(); }
