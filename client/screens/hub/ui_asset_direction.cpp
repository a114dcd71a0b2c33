#include "client/screens/hub/ui_asset_direction.h"

#include <string>

#include "client/core/pool_manager.h"
#include "client/core/startup_steps.h"
#include "client/data/constants.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIAssetDirection, "UIAssetDirection")

namespace {

void CreatePools() {
  Vantor::PoolManager::Instance().Create<UIAssetDirection>(Vantor::Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
  // The notice slot and the quit banner belong to screens that are not built yet.
  engine::LogInfo("start-up: the notice slot and quit banner pools are not available yet; skipped");
}

}  // namespace

VT_STARTUP_STEP(Vantor::kSTARTUP::CreatePools, "UIAssetDirection", CreatePools)

void UIAssetDirection::UpdateUI(int itemCode, int qty) {
  if (m_SpriteIcon != nullptr) {
    m_SpriteIcon->SetSpriteName("ITEM_" + std::to_string(itemCode));
    m_SpriteIcon->MakePixelPerfect();
  }
  if (m_LabelQTY != nullptr) m_LabelQTY->SetText(qty > 0 ? "+" + std::to_string(qty) : std::to_string(qty));
  Show();
  if (m_Animation != nullptr) m_Animation->Play();
}

void UIAssetDirection::DisposeObject() {
  if (m_Animation != nullptr) m_Animation->Stop();
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UIAssetDirection>(this);
}
