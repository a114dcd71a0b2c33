/*
 * Confirms putting an owned character in the lobby. The character slot pushes the popup and gives
 * it the code through UpdateUI; OnBtnChange then sends the request, and its callback closes the
 * popup and refreshes the screens.
 */
#include "client/economy/ui_typical_character_popup.h"

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/core/text_manager.h"
#include "client/economy/ui_typical_character.h"
#include "client/net/network_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UITypicalCharacterPopup, "UITypicalCharacterPopup")

namespace Vantor {

void UITypicalCharacterPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  if (m_Label != nullptr) m_Label->SetText(TextManager::Instance().GetBundleText(kTEXT_QUESTION));
}

void UITypicalCharacterPopup::UpdateUI(int charCode) { m_CharCode = charCode; }

void UITypicalCharacterPopup::OnBtnChange() {
  const int code = m_CharCode;
  // The price is 0 because the character is owned. The code is captured by value, so the callback
  // does not read the popup it closes.
  NetworkManager::Instance().ReqChangeTypicalCharacter(code, 0, [code] {
    AnalyticsManager::Instance().ChangeCharacter(code);
    GameManager::Instance().Pop<UITypicalCharacterPopup>();
    UITypicalCharacter::RefreshAfterChange();
  });
}

void UITypicalCharacterPopup::OnEscapeEvent() { GameManager::Instance().Pop<UITypicalCharacterPopup>(); }

}  // namespace Vantor
