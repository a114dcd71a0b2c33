/*
 * Fills a pooled marker with an item's icon and a signed amount, plays its animation, and on
 * disposal hands it back to the pool.
 */
#include "client/screens/hub/ui_asset_direction.h"

#include <string>

#include "client/core/pool_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIAssetDirection, "UIAssetDirection")

void UIAssetDirection::UpdateUI(int itemCode, int qty) {
  if (m_SpriteIcon != nullptr) {
    m_SpriteIcon->SetSpriteName("ITEM_" + std::to_string(itemCode));
    m_SpriteIcon->MakePixelPerfect();
  }
  // Only a gain needs its sign added; -1 already carries its minus and 0 stays "0".
  if (m_LabelQTY != nullptr) m_LabelQTY->SetText(qty > 0 ? "+" + std::to_string(qty) : std::to_string(qty));
  Show();
  if (m_Animation != nullptr) m_Animation->Play();
}

void UIAssetDirection::DisposeObject() {
  if (m_Animation != nullptr) m_Animation->Stop();
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UIAssetDirection>(this);
}
