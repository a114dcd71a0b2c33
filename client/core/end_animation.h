#pragma once
// EndAnimation: the receiver of an animation clip's last-frame events. END_ANIMATION runs the
// template's call list; END_ANIMATION_INACTIVE hides the component's own object.

#include <vector>

#include "client/core/vt_object.h"
#include "platform/ui/handler_list.h"

namespace Vantor {

class EndAnimation : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    engine::HandlerListField(t, "m_Callback", &EndAnimation::m_Callback);
    t.Handler("END_ANIMATION", &EndAnimation::END_ANIMATION);
    t.Handler("END_ANIMATION_INACTIVE", &EndAnimation::END_ANIMATION_INACTIVE);
  }

  std::vector<engine::Handler> m_Callback;

  void END_ANIMATION();
  void END_ANIMATION_INACTIVE();
  void DisposeObject() override;
};

}  // namespace Vantor
