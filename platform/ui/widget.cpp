/*
 * Turns a widget's pivot and integer size into a rectangle, carries its corners through the
 * transform into world space, and folds the corners of a subtree into one bounds rectangle. Each
 * step builds on the one before, so a change to the pivot arithmetic moves them all. Opacity is
 * worked out afresh on each call by climbing the parent transforms.
 */
#include "platform/ui/widget.h"

#include <algorithm>
#include <limits>

#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/panel.h"

namespace engine {

void UIWidget::Describe(ComponentType<UIWidget>& t) {
  t.Field("depth", &UIWidget::depth);
  t.Field("width", &UIWidget::width);
  t.Field("height", &UIWidget::height);
  t.Field("color", &UIWidget::color);
  // Alpha has no field of its own: it is written into the `a` channel of `color`.
  t.Custom("alpha", [](UIWidget& w, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_number()) return ctx.Error(where, "expected a number");
    w.color.a = v.get<float>();
  });
  EnumField(t, "pivot", &UIWidget::pivot,
            {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"});
}

Vec2 UIWidget::pivotOffset() const { return PivotOffset(pivot); }

Vec2 PivotOffset(UIWidget::Pivot pivot) {
  // Relies on the enumerators standing in rows of three from the top. kRight is 5, so column 2 and
  // row 1 give (1, 0.5); rows count down while y runs up, hence the subtraction.
  const int p = static_cast<int>(pivot);
  const int col = p % 3;
  const int row = p / 3;  // 0 top, 1 middle, 2 bottom
  return {static_cast<float>(col) * 0.5F, 1.0F - static_cast<float>(row) * 0.5F};
}

Rect UIWidget::localRect() const {
  const Vec2 po = pivotOffset();
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  return {-po.x * w, -po.y * h, w, h};
}

std::array<Vec3, 4> UIWidget::worldCorners() const {
  const Rect r = localRect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

float UIWidget::CalculateFinalAlpha() const {
  float a = color.a;
  // Starts at the parent because the widget's own alpha is already in `a`, while the panel loop
  // starts at the object itself. Only the first enabled widget of each object counts. A widget at
  // 0.5 under one at 0.5 in a panel at 0.8 ends at 0.2.
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (const auto* w = dynamic_cast<const UIWidget*>(c.get()); w != nullptr && w->enabled()) {
        a *= w->color.a;
        break;
      }
    }
  }
  const Transform& self = transform();
  for (const Transform* t = &self; t != nullptr; t = t->parent()) {
    if (const auto* p = t->gameObject().GetComponent<UIPanel>(); p != nullptr && p->enabled()) a *= p->alpha;
  }
  return a;
}

Rect RelativeWidgetBounds(const Transform& relative_to, const Transform& root, bool include_root) {
  // Inverted limits, so the first corner replaces all four; if no corner comes, x0 stays above x1
  // and the result is empty.
  float x0 = std::numeric_limits<float>::max();
  float y0 = x0;
  float x1 = -x0;
  float y1 = -x0;
  root.gameObject().Walk(false, [&](SceneObject& o) {
    if (!include_root && &o == &root.gameObject()) return true;
    for (const UIWidget* w : o.GetComponents<UIWidget>()) {
      if (!w->enabled()) continue;
      for (const Vec3& c : w->worldCorners()) {
        const Vec3 p = relative_to.InverseTransformPoint(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
    }
    return true;
  });
  if (x0 > x1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

UIPanel* UIWidget::panel() const { return gameObject().GetComponentInParent<UIPanel>(); }

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIWidget, "UIWidget")
