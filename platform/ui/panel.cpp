/*
 * Answers what a panel's place in the scene tree means for its widgets: how faded they are and
 * whether a point is clipped away. Alpha and visibility both walk from this panel's own transform
 * to the root, and disabled panels on the way are ignored. Nothing is cached, so changes to fields
 * or transforms count at the next call.
 */
#include "platform/ui/panel.h"

#include <algorithm>
#include <limits>

#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/enum_field.h"

namespace engine {

void UIPanel::Describe(ComponentType<UIPanel>& t) {
  t.Field("depth", &UIPanel::depth);
  t.Field("alpha", &UIPanel::alpha);
  EnumField(t, "clipping", &UIPanel::clipping, {"None", "Clip"});
  t.Field("clipCenter", &UIPanel::clipCenter);
  t.Field("clipSize", &UIPanel::clipSize);
  t.Field("clipOffset", &UIPanel::clipOffset);
}

float UIPanel::CalculateFinalAlpha() const {
  float a = 1;
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    // Alphas multiply: 0.5 inside a parent of 0.5 gives 0.25.
    if (const auto* p = t->gameObject().GetComponent<UIPanel>(); p != nullptr && p->enabled()) a *= p->alpha;
  }
  return a;
}

Rect UIPanel::worldClipRect() const {
  if (clipping == Clipping::kNone) {
    // A quarter of the largest float, so the doubled width and height still fit in a float.
    constexpr float kBig = std::numeric_limits<float>::max() / 4;
    return {-kBig, -kBig, 2 * kBig, 2 * kBig};
  }
  const Vec2 c = clipCenter + clipOffset;
  const Vec3 a = transform().TransformPoint({c.x - clipSize.x / 2, c.y - clipSize.y / 2, 0});
  const Vec3 b = transform().TransformPoint({c.x + clipSize.x / 2, c.y + clipSize.y / 2, 0});
  // A negative scale can swap the two corners; min and abs keep the rectangle's size positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool UIPanel::IsVisible(Vec2 world) const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    const auto* p = t->gameObject().GetComponent<UIPanel>();
    if (p != nullptr && p->enabled() && p->clipping == Clipping::kClip &&
        !p->worldClipRect().Contains(world)) {
      return false;
    }
  }
  return true;
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIPanel, "UIPanel")
