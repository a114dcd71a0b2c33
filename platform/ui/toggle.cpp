/*
 * Keeps an on/off value, its sprite and its radio group in step. Clicks pass through OnClick's
 * radio rule to Set, which first turns the rest of the group off, then updates the sprite and runs
 * the handlers.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/scene.h"
#include "platform/templates/register.h"
#include "platform/ui/handler_list.h"
#include "platform/ui/widget.h"

namespace engine {
namespace {
UIToggle* g_current = nullptr;
}  // namespace

void UIToggle::Describe(ComponentType<UIToggle>& t) {
  t.Field("group", &UIToggle::group);
  t.Field("startsActive", &UIToggle::startsActive);
  t.Field("optionCanBeNone", &UIToggle::optionCanBeNone);
  t.Field("activeSprite", &UIToggle::activeSprite);
  HandlerListField(t, "onChange", &UIToggle::onChange);
}

UIToggle* UIToggle::current() { return g_current; }

UIToggle* UIToggle::GetActiveToggle(int group) {
  if (group == 0 || Scene::Current() == nullptr) return nullptr;
  for (UIToggle* t : Scene::Current()->FindObjectsOfType<UIToggle>()) {
    if (t->group == group && t->value_) return t;
  }
  return nullptr;
}

// Writes the value directly, so starting on runs no handlers and leaves the rest of the group
// alone.
void UIToggle::Awake() {
  value_ = startsActive;
  Show();
}

void UIToggle::OnClick() {
  if (!enabled()) return;
  if (value_ && group != 0 && !optionCanBeNone) return;
  Set(!value_);
}

// The others go off, running their handlers, while this one still reads off. The recursion stops
// there, since Set(false) skips the group loop. optionCanBeNone binds clicks only, so code may
// clear a whole group.
void UIToggle::Set(bool on) {
  if (on == value_) return;
  if (on && group != 0 && Scene::Current() != nullptr) {
    for (UIToggle* other : Scene::Current()->FindObjectsOfType<UIToggle>(true)) {
      if (other != this && other->group == group && other->value_) other->Set(false);
    }
  }
  value_ = on;
  Show();
  RunHandlers(onChange, g_current, this);
}

void UIToggle::Show() {
  if (activeSprite != nullptr) activeSprite->gameObject().SetActive(value_);
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIToggle, "UIToggle")
