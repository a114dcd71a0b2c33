#pragma once
// UIBaseCVNLayer: the base of every presenter the episode stepper hands rows to.

#include "client/core/vt_object.h"

namespace Vantor {

class UIBaseCVNLayer : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
  }

  // Set when the presenter is registered: an empty sub-record hides it instead of reaching it.
  bool IgnoreEmptyData = false;
  // True while it shows a row's content or plays a transition; the presenter clears it when done.
  bool EnableDirection = false;

  // Jumps to the end of any running transition.
  virtual void FinishDirection() = 0;
};

}  // namespace Vantor
