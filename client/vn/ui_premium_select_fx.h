#pragma once
// UIPremiumSelectFX: the pooled glow around a paid choice, drawn just in front of its label.

#include "client/core/render_queue_controller.h"
#include "client/core/vt_object.h"

namespace Vantor {

class UIPremiumSelectFX : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_RenderQueueController", &UIPremiumSelectFX::m_RenderQueueController);
  }
  void UpdateRenderQueue(engine::UIWidget* widget);
  void DisposeObject() override;

 private:
  RenderQueueController* m_RenderQueueController = nullptr;
};

}  // namespace Vantor
