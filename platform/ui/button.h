#pragma once
// UIButton: calls its click handlers when tapped. Its target widget (the one on the same object
// unless set) shows the button's state: the normal, pressed or disabled sprite of a UISprite
// target, and the matching colour.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"
#include "platform/ui/event_handler.h"

namespace engine {

class UIWidget;

class UIButton : public Component, public UIEventHandler {
 public:
  enum class State { kNormal, kPressed, kDisabled };

  static void Describe(ComponentType<UIButton>& t);

  std::vector<Handler> onClick;  // a template gives one "Type.Handler" or a list of them
  UIWidget* tweenTarget = nullptr;
  std::string normalSprite;   // empty: the target's sprite when the button woke
  std::string pressedSprite;  // empty: unchanged
  std::string disabledSprite;
  // The pressed and disabled colours multiply the target's own colour, taken when the button wakes.
  Color pressedColor = {0.72F, 0.72F, 0.72F, 1};
  Color disabledColor = {0.5F, 0.5F, 0.5F, 1};
  bool useColors = true;

  // The button being clicked while its handlers run, else null.
  static UIButton* current();

  // A disabled button ignores taps and shows its disabled look; its touch area still blocks.
  [[nodiscard]] bool isEnabled() const { return is_enabled_; }
  void SetIsEnabled(bool enabled);
  [[nodiscard]] State state() const { return state_; }
  // Adds a handler from code.
  void AddOnClick(std::function<void()> f, std::string name = "code");

  void Awake() override;
  void OnPress(bool pressed) override;
  void OnClick() override;

 private:
  void Apply();
  bool is_enabled_ = true;
  State state_ = State::kNormal;
  bool awake_ = false;
  Color default_color_ = Color::White();
};

}  // namespace engine
