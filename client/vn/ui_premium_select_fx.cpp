/*
 * Hands a widget to the render queue controller with the Front setting and shows the effect;
 * disposal pushes the object back to its pool once the base class is done.
 */
#include "client/vn/ui_premium_select_fx.h"

#include "client/core/pool_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIPremiumSelectFX, "UIPremiumSelectFX")

namespace Vantor {

void UIPremiumSelectFX::UpdateRenderQueue(engine::UIWidget* widget) {
  if (m_RenderQueueController != nullptr) m_RenderQueueController->UpdateController(widget, RenderQueueController::kTYPE::Front);
  Show();
}

void UIPremiumSelectFX::DisposeObject() {
  VtObject::DisposeObject();
  PoolManager::Instance().Push<UIPremiumSelectFX>(this);
}

}  // namespace Vantor
