#include "client/core/render_queue_controller.h"

#include "platform/templates/register.h"

namespace Vantor {

void RenderQueueController::UpdateController(engine::UIWidget* widget, kTYPE type) {
  m_Widget = widget;
  m_Type = type;
  if (m_Widget == nullptr && m_Renderer != nullptr && m_Renderer->sharedMaterial) {
    m_Renderer->sharedMaterial->renderQueue = 3000;
  }
}

void RenderQueueController::Update() {
  if (m_Widget == nullptr || m_Renderer == nullptr || !m_Renderer->sharedMaterial) return;
  const int q = engine::WidgetRenderQueue(*m_Widget);
  if (q < 0) return;  // the widget draws nothing now
  const int want = m_Type == kTYPE::Front ? q + 1 : q - 1;
  // Compared with the value written, so a change of side is applied even at the same queue.
  if (want == m_nCurrentRenderQueue) return;
  m_nCurrentRenderQueue = want;
  m_Renderer->sharedMaterial->renderQueue = want;
}

}  // namespace Vantor

VT_REGISTER_COMPONENT(Vantor::RenderQueueController, "RenderQueueController")
