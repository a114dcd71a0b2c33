#pragma once
// UIToggle: a check box, or with a group number an option of a radio group: turning one on turns
// the others of its group off, and a tap on the one that is on keeps it on unless
// `optionCanBeNone`. `activeSprite` is the widget shown while on.

#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"
#include "platform/ui/event_handler.h"

namespace engine {

class UIWidget;

class UIToggle : public Component, public UIEventHandler {
 public:
  static void Describe(ComponentType<UIToggle>& t);

  int group = 0;  // 0: no group
  bool startsActive = false;
  bool optionCanBeNone = false;
  UIWidget* activeSprite = nullptr;
  std::vector<Handler> onChange;

  [[nodiscard]] bool value() const { return value_; }
  void Set(bool on);
  // The toggle of `group` that is on, or null.
  static UIToggle* GetActiveToggle(int group);
  // The toggle whose change handlers are running, else null.
  static UIToggle* current();

  void Awake() override;
  void OnClick() override;

 private:
  void Show();
  bool value_ = false;
};

}  // namespace engine
