/*
 * Draws one character's portrait and opens the popup that fits its state. UpdateUI stores the
 * code, sets the portrait and marks the lobby's character; it runs on first fill and again on each
 * screen refresh. OnBtn asks TouchOf, which reads ownership and the lobby character afresh, and
 * pushes either the change popup or the buy popup. DisposeObject drops the pictures and returns
 * the slot to its pool.
 */
#include "client/economy/ui_typical_character_slot.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/outfit_pictures.h"
#include "client/economy/outfit_rules.h"
#include "client/economy/ui_typical_character_buy_popup.h"
#include "client/economy/ui_typical_character_popup.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UITypicalCharacterSlot, "UITypicalCharacterSlot")

namespace Vantor {
namespace {
constexpr int kSEHUI = 1;
constexpr int kSEHUI_NIGHT = 2;

void SetActive(engine::SceneObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}
void SetActive(engine::UIWidget* widget, bool active) {
  if (widget != nullptr) widget->gameObject().SetActive(active);
}
}  // namespace

// Being in the lobby and being owned are separate, since a character can be put there for a fee
// without being bought. A lobby character that is not owned therefore gives BuyWithoutChange
// rather than Nothing, and an owned one outside the lobby gives Change.
UITypicalCharacterSlot::kTOUCH UITypicalCharacterSlot::TouchOf(int charCode) {
  const DataManager& data = DataManager::Instance();
  const bool current = OutfitRules::IsCurrentCharacter(data, charCode);
  const bool owned = OutfitRules::OwnsCharacter(data, charCode);
  if (current) return owned ? kTOUCH::Nothing : kTOUCH::BuyWithoutChange;
  return owned ? kTOUCH::Change : kTOUCH::Buy;
}

void UITypicalCharacterSlot::UpdateUI(int charCode) {
  m_CharCode = charCode;
  const DataManager& data = DataManager::Instance();
  OutfitPictures::ShowCostume(m_Texture1, data.GetDefaultClothes(charCode), charCode);
  const bool night = charCode == kSEHUI;
  if (night) {
    // Character 1 cross-fades between her day and night looks.
    OutfitPictures::ShowCostume(m_Texture2, Constants::kCOSTUME_SEHUI2, kSEHUI_NIGHT);
    SetActive(m_Texture2, true);
    // The fade starts from day fully shown and night hidden, and both tweens restart together so
    // that the two portraits stay in step.
    if (m_Texture1 != nullptr) m_Texture1->SetAlpha(1);
    if (m_Texture2 != nullptr) m_Texture2->SetAlpha(0);
    for (UITweenAlpha* tween : {m_TweenAlphaChar1, m_TweenAlphaChar2}) {
      if (tween == nullptr) continue;
      tween->SetEnabled(true);
      tween->ResetToPlay();
    }
  } else {
    // A pooled slot may have shown character 1 before, so her fade is undone: the tweens stop
    // first, or they could overwrite the alpha set next.
    if (m_TweenAlphaChar1 != nullptr) m_TweenAlphaChar1->SetEnabled(false);
    if (m_TweenAlphaChar2 != nullptr) m_TweenAlphaChar2->SetEnabled(false);
    if (m_Texture1 != nullptr) m_Texture1->SetAlpha(1);
    SetActive(m_Texture2, false);
  }
  const bool current = OutfitRules::IsCurrentCharacter(data, charCode);
  SetActive(m_SelectPanel, current);
  SetActive(m_SpriteOfActiveBG, current);
  SetActive(m_SpriteOfInActiveBG, !current);
  Show();
}

void UITypicalCharacterSlot::OnBtn() {
  GameManager& gm = GameManager::Instance();
  switch (TouchOf(m_CharCode)) {
    case kTOUCH::Nothing:
      return;
    case kTOUCH::Change:
      if (auto* popup = gm.Push<UITypicalCharacterPopup>(Constants::kPREFAB_UI_TYPICAL_CHARACTER_POPUP))
        popup->UpdateUI(m_CharCode);
      return;
    case kTOUCH::Buy:
    case kTOUCH::BuyWithoutChange: {
      auto* popup = gm.Push<UITypicalCharacterBuyPopup>(Constants::kPREFAB_UI_TYPICAL_CHARACTER_BUY_POPUP);
      if (popup == nullptr) return;
      popup->UpdateUI(m_CharCode);
      // The popup starts with its change button enabled, so it is told to disable it when this
      // character is already in the lobby.
      if (TouchOf(m_CharCode) == kTOUCH::BuyWithoutChange)
        popup->Notify(UITypicalCharacterBuyPopup::kNOTIFY::DisableChangeButton);
      return;
    }
  }
}

void UITypicalCharacterSlot::DisposeObject() {
  VtObject::DisposeObject();
  // Cleared before the push, so a slot waiting in the pool keeps no portrait.
  SetPicture(m_Texture1, nullptr);
  SetPicture(m_Texture2, nullptr);
  PoolManager::Instance().Push<UITypicalCharacterSlot>(this);
}

}  // namespace Vantor
