#pragma once
// UIBlinkingEyes: the short eyelid animation the background plays for its blinking-eyes effect.
// The animation's last event pops the layer, and popping runs the background's end.

#include "client/core/vt_object.h"

namespace Vantor {

class UIBlinkingEyes : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Handler("END_ANIMATION", &UIBlinkingEyes::END_ANIMATION);
  }
  void Initialization() override;
  void END_ANIMATION();
};

}  // namespace Vantor
