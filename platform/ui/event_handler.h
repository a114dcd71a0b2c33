#pragma once
// What a component on a touched object hears from the UI camera. A component takes part by
// deriving from UIEventHandler as well as Component.

#include "platform/scene/math.h"

namespace engine {

class UIEventHandler {
 public:
  virtual ~UIEventHandler() = default;
  // The pointer went down on this object (true) or came up after going down on it (false).
  virtual void OnPress(bool /*pressed*/) {}
  // Released on the same object it went down on, without a scroll view taking the drag.
  virtual void OnClick() {}
  // The pointer moved while down on this object; `delta` in UI units.
  virtual void OnDrag(Vec2 /*delta*/) {}
  // This object became the selected one (for keyboard entry) or stopped being it.
  virtual void OnSelect(bool /*selected*/) {}
};

}  // namespace engine
