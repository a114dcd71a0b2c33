#pragma once
// UIProgressBar: shows a value from 0 to 1 by filling its foreground: a Filled sprite or texture
// shows that fraction of its picture, any other widget is cut to that fraction of its full width.

#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"

namespace engine {

class UIWidget;

class UIProgressBar : public Component {
 public:
  static void Describe(ComponentType<UIProgressBar>& t);

  UIWidget* foregroundWidget = nullptr;
  std::vector<Handler> onChange;

  [[nodiscard]] float value() const { return value_; }
  // Clamped to 0..1; the change handlers run when the value changes.
  void SetValue(float v);

  void Awake() override;

 private:
  void Apply();
  float value_ = 1;
  int full_width_ = -1;
};

}  // namespace engine
