/*
 * Draws one outfit and acts on a touch. UpdateUI keeps a pointer to the table row and the look
 * OutfitRules works out for the current UTC time, and OnBtn passes both back to OutfitRules to
 * choose between nothing, a purchase offer, a night refusal and wearing. Wearing refreshes the
 * whole screen through UITypicalCharacter, while a purchase redraws just this slot. UpdateUI has
 * to run before a touch can do anything.
 */
#include "client/economy/ui_typical_character_clothes_slot.h"

#include <string>

#include "client/core/extension_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/ui_typical_character.h"
#include "client/net/network_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UITypicalCharacterClothesSlot, "UITypicalCharacterClothesSlot")

namespace Vantor {
void UITypicalCharacterClothesSlot::UpdateUI(const CHAR_CLOTH_DATA& row) {
  m_Data = &row;
  DataManager& data = DataManager::Instance();
  m_Look = OutfitRules::LookOf(data, row, NetworkManager::Instance().GetCurrentUTCTime());
  engine::SetActiveIfAny(m_RootOfLock, m_Look.lock);
  // Zero stands for no lock text. The label is then emptied, because a pooled slot may still carry
  // the text of the outfit it showed before.
  if (m_LabelOfLock != nullptr) m_LabelOfLock->SetText(m_Look.lockText != 0 ? BundleTextIfAny(m_Look.lockText) : "");
  engine::SetActiveIfAny(m_RootOfWear, m_Look.worn);
  engine::SetActiveIfAny(m_RootOfPrice, m_Look.price);
  if (m_LabelOfPrice != nullptr && m_Look.price) {
    m_LabelOfPrice->SetText(
        ExtensionManager::ParseToCashFormat(data.GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_LIMIT_BUY_PRICE)));
  }
  if (m_SpriteOfIcon != nullptr) {
    m_SpriteOfIcon->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/Cloth", ".asset"));
    // The icon's sprite is named after the row's index: INDEX 12 shows the sprite "12".
    m_SpriteOfIcon->SetSpriteName(std::to_string(row.INDEX));
  }
  Show();
}

void UITypicalCharacterClothesSlot::OnBtn() {
  if (m_Data == nullptr) return;
  const CHAR_CLOTH_DATA& row = *m_Data;
  DataManager& data = DataManager::Instance();
  // The touch is judged by the look last drawn, not by a fresh one, so it matches what the player
  // sees.
  switch (OutfitRules::TouchOf(data, row, m_Look, data.IsNightSehui())) {
    case OutfitRules::kTOUCH::Nothing:
      return;
    case OutfitRules::kTOUCH::OfferPurchase: {
      auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
      if (popup == nullptr) return;
      // The question can outlast this slot, so the handler holds a Ref and tests it before calling
      // Buy.
      engine::Ref<UITypicalCharacterClothesSlot> self(this);
      popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
        if (self) self->Buy();
      });
      popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
      popup->UpdateUI(kTEXT_BUY_QUESTION, true);
      return;
    }
    case OutfitRules::kTOUCH::NightRefused:
      if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_NIGHT, 0, false);
      return;
    case OutfitRules::kTOUCH::Wear:
      // The wait indicator covers the screen until the answer; a failure changes nothing here.
      NetworkManager::Instance().ReqChangeCosume(row.INDEX, [] { UITypicalCharacter::RefreshAfterChange(); });
      return;
  }
}

void UITypicalCharacterClothesSlot::Buy() {
  // DisposeObject clears m_Data, so a Yes that arrives after the slot went back to the pool stops
  // here.
  if (m_Data == nullptr) return;
  DataManager& data = DataManager::Instance();
  const int price = data.GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_LIMIT_BUY_PRICE);
  if (!data.HasItem(Constants::kITEM_CLOVER, price, true)) return;
  engine::Ref<UITypicalCharacterClothesSlot> self(this);
  NetworkManager::Instance().ReqBuyClothes(m_Data->INDEX, price, [self] {
    // The same two checks apply to the answer; redrawing works out the look anew, now with the
    // purchase counted.
    if (self && self->m_Data != nullptr) self->UpdateUI(*self->m_Data);
  });
}

void UITypicalCharacterClothesSlot::DisposeObject() {
  VtObject::DisposeObject();
  // Cleared before the push, so that a slot waiting in the pool has no row to act on.
  m_Data = nullptr;
  PoolManager::Instance().Push<UITypicalCharacterClothesSlot>(this);
}

}  // namespace Vantor
