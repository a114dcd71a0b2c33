/*
 * Keeps a button's state and paints it onto the target widget. Template binding fills the fields
 * first, then Awake records the target's original sprite and colour, and from there each state
 * change goes through Apply. Presses and clicks arrive through the UIEventHandler methods and stop
 * at once while the button is disabled.
 */
#include "platform/ui/button.h"

#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/handler_list.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"

namespace engine {
namespace {
UIButton* g_current = nullptr;
}  // namespace

void UIButton::Describe(ComponentType<UIButton>& t) {
  HandlerListField(t, "onClick", &UIButton::onClick);
  t.Field("tweenTarget", &UIButton::tweenTarget);
  t.Field("normalSprite", &UIButton::normalSprite);
  t.Field("pressedSprite", &UIButton::pressedSprite);
  t.Field("disabledSprite", &UIButton::disabledSprite);
  t.Field("pressedColor", &UIButton::pressedColor);
  t.Field("disabledColor", &UIButton::disabledColor);
  t.Field("useColors", &UIButton::useColors);
  t.Custom("isEnabled", [](UIButton& b, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_boolean()) return ctx.Error(where, "expected true or false");
    b.is_enabled_ = v.get<bool>();
    // Only the state is stored here; Awake paints it once the target is known.
    b.state_ = b.is_enabled_ ? State::kNormal : State::kDisabled;
  });
}

UIButton* UIButton::current() { return g_current; }

void UIButton::Awake() {
  if (tweenTarget == nullptr) tweenTarget = gameObject().GetComponent<UIWidget>();
  if (auto* s = dynamic_cast<UISprite*>(tweenTarget); s != nullptr && normalSprite.empty()) {
    normalSprite = s->spriteName();
  }
  // The original look must be taken before Apply runs, or a button that starts disabled would
  // record its dimmed colour as the normal one.
  if (tweenTarget != nullptr) default_color_ = tweenTarget->color;
  awake_ = true;
  Apply();
}

void UIButton::SetIsEnabled(bool enabled) {
  is_enabled_ = enabled;
  state_ = enabled ? State::kNormal : State::kDisabled;
  Apply();
}

void UIButton::AddOnClick(std::function<void()> f, std::string name) {
  onClick.push_back(Handler{std::move(name), std::move(f)});
}

void UIButton::OnPress(bool pressed) {
  if (!is_enabled_) return;
  state_ = pressed ? State::kPressed : State::kNormal;
  Apply();
}

void UIButton::OnClick() {
  if (!is_enabled_) return;
  RunHandlers(onClick, g_current, this);
}

void UIButton::Apply() {
  // Before Awake there is no recorded colour, so earlier state changes wait for Awake's own call.
  if (!awake_ || tweenTarget == nullptr) return;
  if (auto* s = dynamic_cast<UISprite*>(tweenTarget)) {
    const std::string& name = state_ == State::kPressed    ? pressedSprite
                              : state_ == State::kDisabled ? disabledSprite
                                                           : normalSprite;
    // A state without a sprite falls back to the normal one, which also undoes the previous
    // state's sprite.
    if (!name.empty())
      s->SetSpriteName(name);
    else if (!normalSprite.empty())
      s->SetSpriteName(normalSprite);
  }
  if (useColors) {
    const Color k = state_ == State::kPressed    ? pressedColor
                    : state_ == State::kDisabled ? disabledColor
                                                 : Color::White();
    const Color& d = default_color_;
    // Multiplying the recorded colour keeps repeated presses from darkening further: 0.8 goes to
    // 0.576 and back to 0.8. Alpha is taken from the widget as it is now, so a fade survives a
    // state change.
    tweenTarget->color = {d.r * k.r, d.g * k.g, d.b * k.b, tweenTarget->color.a};
  }
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIButton, "UIButton")
