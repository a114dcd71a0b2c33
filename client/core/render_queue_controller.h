#pragma once
// RenderQueueController keeps an effect's renderer drawn just in front of (Front) or behind (None,
// Back) a widget: each frame it reads the render queue of the widget's group and, when it changed,
// writes that queue plus or minus one to the renderer's shared material.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/render_queue.h"
#include "platform/ui/widget.h"

namespace Vantor {

class RenderQueueController : public VtObject {
 public:
  VT_MEMBER_ENUM(kTYPE, None, Front, Back)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_Widget", &RenderQueueController::m_Widget);
    engine::EnumField(t, "m_Type", &RenderQueueController::m_Type, {"None", "Front", "Back"});
    t.Field("m_Renderer", &RenderQueueController::m_Renderer);
  }

  engine::UIWidget* m_Widget = nullptr;
  kTYPE m_Type = kTYPE::Front;
  engine::UIRenderer* m_Renderer = nullptr;
  int m_nCurrentRenderQueue = -1;

  void UpdateController(engine::UIWidget* widget, kTYPE type);
  void Update() override;
};

}  // namespace Vantor
