/*
 * Keeps a value from 0 to 1 and shows it on a foreground widget. Loading only stores the value,
 * and Awake shows it without running handlers. SetValue shows a changed value first and then runs
 * the change handlers, so they find the widget up to date.
 */
#include "platform/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/templates/register.h"
#include "platform/ui/basic_sprite.h"
#include "platform/ui/handler_list.h"

namespace engine {

void UIProgressBar::Describe(ComponentType<UIProgressBar>& t) {
  t.Field("foregroundWidget", &UIProgressBar::foregroundWidget);
  HandlerListField(t, "onChange", &UIProgressBar::onChange);
  t.Custom("value",
           [](UIProgressBar& p, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
             if (!v.is_number()) return ctx.Error(where, "expected a number from 0 to 1");
             p.value_ = std::clamp(v.get<float>(), 0.0F, 1.0F);
           });
}

void UIProgressBar::Awake() { Apply(); }

void UIProgressBar::SetValue(float v) {
  // NaN is caught first because clamp would let it through, and as it equals nothing, the check
  // below would never stop it.
  v = std::isnan(v) ? 0.0F : std::clamp(v, 0.0F, 1.0F);
  if (v == value_) return;
  value_ = v;
  Apply();
  UIProgressBar* current = nullptr;
  RunHandlers(onChange, current, this);
}

void UIProgressBar::Apply() {
  if (foregroundWidget == nullptr) return;
  if (auto* s = dynamic_cast<UIBasicSprite*>(foregroundWidget);
      s != nullptr && s->type == UIBasicSprite::Type::kFilled) {
    s->fillAmount = value_;
    return;
  }
  // The full width is read once, before the first cut; -1 means not read yet. For a width of 200,
  // 0.25 gives 50 and a later 0.5 gives 100, not half of 50.
  if (full_width_ < 0) full_width_ = foregroundWidget->width;
  foregroundWidget->width = static_cast<int>(std::lround(static_cast<float>(full_width_) * value_));
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIProgressBar, "UIProgressBar")
