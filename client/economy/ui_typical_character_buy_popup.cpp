/*
 * Offers a character either as a purchase or as a lobby change at its own price. The slot that
 * opens the popup calls UpdateUI with the character code and may then send DisableChangeButton.
 * Both buttons go through Confirm, which checks the clovers, asks the question and, on Yes, sends
 * the request. A successful answer ends in AfterChange, which reports the change, closes the popup
 * and refreshes the screens.
 */
#include "client/economy/ui_typical_character_buy_popup.h"

#include <string>

#include "client/bridges/analytics_manager.h"
#include "client/core/extension_manager.h"
#include "client/core/game_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/outfit_pictures.h"
#include "client/economy/ui_typical_character.h"
#include "client/net/network_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UITypicalCharacterBuyPopup, "UITypicalCharacterBuyPopup")

namespace Vantor {
namespace {
constexpr int kSEHUI = 1;
constexpr float kDISABLED_ALPHA = 0.5F;

// Falls back to the bare number when the bundle has no text for the price format, so the label
// still shows a price.
std::string PriceText(int valueKey) {
  const std::string format = TextManager::Instance().GetBundleText(UITypicalCharacterBuyPopup::kTEXT_PRICE);
  const std::string price = ExtensionManager::ParseToCashFormat(DataManager::Instance().GetValue(valueKey));
  return format.empty() ? price : FormatText(format, {price});
}

// A free function taking only the code, so it needs nothing from the popup, which it removes
// before the refresh.
void AfterChange(int charCode) {
  AnalyticsManager::Instance().ChangeCharacter(charCode);
  GameManager::Instance().Pop<UITypicalCharacterBuyPopup>();
  UITypicalCharacter::RefreshAfterChange();
}
}  // namespace

void UITypicalCharacterBuyPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  if (m_LabelOfChangePrice != nullptr)
    m_LabelOfChangePrice->SetText(PriceText(Constants::kIVALUE_TYPICAL_CHARACTER_CHANGE_PRICE));
  if (m_LabelOfBuyPrice != nullptr) m_LabelOfBuyPrice->SetText(PriceText(Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE));
}

void UITypicalCharacterBuyPopup::UpdateUI(int charCode) {
  m_CharCode = charCode;
  const int outfit = DataManager::Instance().GetDefaultClothes(charCode);
  for (engine::UITexture* texture : m_Textures) OutfitPictures::ShowCostume(texture, outfit, charCode, kPORTRAIT_DROP);
}

void UITypicalCharacterBuyPopup::Notify(const NotifyCode& code) {
  if (code.To<kNOTIFY>() != kNOTIFY::DisableChangeButton) return;
  // The flag is what blocks OnBtnChange; the alpha only makes the button look disabled, and is
  // skipped when no sprite is bound.
  m_IsDisableChangeButton = true;
  if (m_SpriteOfChangeButton != nullptr) m_SpriteOfChangeButton->SetAlpha(kDISABLED_ALPHA);
}

void UITypicalCharacterBuyPopup::OnBtnChange() {
  if (m_IsDisableChangeButton) return;
  Confirm(kTEXT_CHANGE_QUESTION, DataManager::Instance().GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_CHANGE_PRICE),
          [](int code, int price) {
            NetworkManager::Instance().ReqChangeTypicalCharacter(code, price, [code] { AfterChange(code); });
          });
}

void UITypicalCharacterBuyPopup::OnBtnBuy() {
  // Character 1 has her own question; for example, code 1 asks text 51052 and code 3 asks 51048.
  // The price is the same for both.
  Confirm(m_CharCode == kSEHUI ? kTEXT_BUY_FIRST_QUESTION : kTEXT_BUY_QUESTION,
          DataManager::Instance().GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE), [](int code, int price) {
            // The purchase's achievements are reported when its answer is merged.
            NetworkManager::Instance().ReqBuyCharacter(code, price, [code] { AfterChange(code); });
          });
}

// `send` is a plain function pointer, so the lambdas passed in cannot capture; code and price
// reach them as arguments.
void UITypicalCharacterBuyPopup::Confirm(int question, int price, void (*send)(int charCode, int price)) {
  // Too few clovers: the shortage popup, and no question.
  if (!DataManager::Instance().HasItem(Constants::kITEM_CLOVER, price, true)) return;
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  // Copied so that the Yes handler sends the code and price the question was asked for, without
  // reading the popup again.
  const int code = m_CharCode;
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [send, code, price] { send(code, price); });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(question, true);
}

void UITypicalCharacterBuyPopup::OnEscapeEvent() { GameManager::Instance().Pop<UITypicalCharacterBuyPopup>(); }

void UITypicalCharacterBuyPopup::DisposeObject() {
  // The portraits are cleared while the textures are still there to be reached, before the base
  // class disposes the layer.
  for (engine::UITexture* texture : m_Textures) SetPicture(texture, nullptr);
  VtLayer::DisposeObject();
}

}  // namespace Vantor
