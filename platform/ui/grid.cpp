/*
 * Lays out an object's children, either in cells of a fixed size or in columns and rows sized from
 * the children's widgets. Both components collect children through the same helper, write their
 * local positions and then run the onReposition handlers, which therefore see the finished layout.
 * Start lays out unconditionally; after that, Update does so only when repositionNow has been set,
 * and asks for another frame when it has.
 */
#include "platform/app/frame_demand.h"
#include "platform/ui/grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/handler_list.h"

namespace engine {
namespace {

std::vector<Transform*> Children(const Transform& t, bool hide_inactive, bool sort) {
  std::vector<Transform*> out;
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* c = t.GetChild(i);
    if (hide_inactive && !c->gameObject().activeSelf()) continue;
    out.push_back(c);
  }
  if (sort) {
    // A stable sort leaves children with equal names in their hierarchy order, so they do not swap
    // places between layouts.
    std::stable_sort(out.begin(), out.end(), [](Transform* a, Transform* b) {
      return a->gameObject().name() < b->gameObject().name();
    });
  }
  return out;
}

template <class T>
void RepositionNow(T& self) {
  self.Reposition();
  // Cleared after the layout, so a request that a handler makes while it runs is cleared as well.
  self.repositionNow = false;
}

}  // namespace

// repositionNow is not a template field: it is a request made at run time, and Start lays out
// without it.
void UIGrid::Describe(ComponentType<UIGrid>& t) {
  EnumField(t, "arrangement", &UIGrid::arrangement, {"Horizontal", "Vertical"});
  EnumField(t, "sorting", &UIGrid::sorting, {"None", "Alphabetic"});
  EnumField(t, "pivot", &UIGrid::pivot,
            {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"});
  t.Field("cellWidth", &UIGrid::cellWidth);
  t.Field("cellHeight", &UIGrid::cellHeight);
  t.Field("maxPerLine", &UIGrid::maxPerLine);
  t.Field("hideInactive", &UIGrid::hideInactive);
  HandlerListField(t, "onReposition", &UIGrid::onReposition);
}

std::vector<Transform*> UIGrid::GetChildList() const {
  return Children(transform(), hideInactive, sorting == Sorting::kAlphabetic);
}

void UIGrid::Reposition() {
  const auto list = GetChildList();
  const int n = static_cast<int>(list.size());
  const int per_line = maxPerLine > 0 ? maxPerLine : std::max(n, 1);
  int cols = 0;
  int rows = 0;
  for (int i = 0; i < n; ++i) {
    int x = i % per_line;
    int y = i / per_line;
    // For a vertical grid the position within the line counts downwards. With 3 per line, index 5
    // gives x 2 and y 1, swapped to column 1, row 2.
    if (arrangement == Arrangement::kVertical) std::swap(x, y);
    cols = std::max(cols, x + 1);
    rows = std::max(rows, y + 1);
    Transform* t = list[static_cast<std::size_t>(i)];
    t->localPosition = {static_cast<float>(x) * cellWidth, -static_cast<float>(y) * cellHeight,
                        t->localPosition.z};
  }
  // The pivot moves the whole block: top-left leaves the first cell at the origin.
  const Vec2 po = PivotOffset(pivot);
  // The span runs from the first cell's origin to the last one's, so it counts one cell fewer than
  // there are: 3 columns of 200 span 400. A po.x of 0.5 then moves the block left by 200.
  const float span_x = static_cast<float>(std::max(cols - 1, 0)) * cellWidth;
  const float span_y = static_cast<float>(std::max(rows - 1, 0)) * cellHeight;
  const float dx = -po.x * span_x;
  const float dy = (1 - po.y) * span_y;
  for (Transform* t : list) t->localPosition = t->localPosition + Vec3{dx, dy, 0};
  // RunHandlers needs a pointer to set and restore; this one is local, so handlers cannot read it.
  UIGrid* current = nullptr;
  RunHandlers(onReposition, current, this);
}

void UIGrid::Start() { RepositionNow(*this); }

void UIGrid::Update() {
  if (!repositionNow) return;
  RepositionNow(*this);
  FrameDemand::NextFrame();
}

void UITable::Describe(ComponentType<UITable>& t) {
  t.Field("columns", &UITable::columns);
  t.Field("padding", &UITable::padding);
  t.Field("hideInactive", &UITable::hideInactive);
  t.Field("sortAlphabetically", &UITable::sortAlphabetically);
  HandlerListField(t, "onReposition", &UITable::onReposition);
}

std::vector<Transform*> UITable::GetChildList() const {
  return Children(transform(), hideInactive, sortAlphabetically);
}

void UITable::Reposition() {
  const auto list = GetChildList();
  const int n = static_cast<int>(list.size());
  // At least 1, since the row count divides by it. That division rounds up: 7 children in 3
  // columns make 3 rows, and no children make 0.
  const int cols = columns > 0 ? columns : std::max(n, 1);
  const int rows = (n + cols - 1) / cols;
  std::vector<Rect> b(list.size());
  std::vector<float> col_w(static_cast<std::size_t>(cols), 0);
  std::vector<float> row_h(static_cast<std::size_t>(std::max(rows, 0)), 0);
  for (int i = 0; i < n; ++i) {
    // Bounds in the child's own space, so its current position does not count.
    b[static_cast<std::size_t>(i)] =
        RelativeWidgetBounds(*list[static_cast<std::size_t>(i)], *list[static_cast<std::size_t>(i)]);
    auto& w = col_w[static_cast<std::size_t>(i % cols)];
    auto& h = row_h[static_cast<std::size_t>(i / cols)];
    w = std::max(w, b[static_cast<std::size_t>(i)].width);
    h = std::max(h, b[static_cast<std::size_t>(i)].height);
  }
  float y = 0;
  for (int r = 0; r < rows; ++r) {
    float x = 0;
    // The second condition ends a part-filled last row, which holds 1 child when 7 are spread over
    // 3 columns.
    for (int c = 0; c < cols && r * cols + c < n; ++c) {
      const auto i = static_cast<std::size_t>(r * cols + c);
      Transform* t = list[i];
      // The bounds are in the child's own units, so its scale converts them before they are
      // subtracted. Y grows upwards, making the top edge b.y + b.height. With x at 0, padding 5, a
      // left bound of -50 and scale 1, the child lands at x = 55.
      const Vec3 s = t->localScale;
      // Put the child's bounds' top-left at the cell's top-left inside the padding.
      t->localPosition = {x + padding.x - b[i].x * s.x, y - padding.y - (b[i].y + b[i].height) * s.y,
                          t->localPosition.z};
      x += col_w[static_cast<std::size_t>(c)] * s.x + padding.x * 2;
    }
    y -= row_h[static_cast<std::size_t>(r)] + padding.y * 2;
  }
  UITable* current = nullptr;
  RunHandlers(onReposition, current, this);
}

void UITable::Start() { RepositionNow(*this); }

void UITable::Update() {
  // However often the flag was set since the last Update, the changes share one layout.
  if (!repositionNow) return;
  RepositionNow(*this);
  FrameDemand::NextFrame();
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIGrid, "UIGrid")
VT_REGISTER_COMPONENT(engine::UITable, "UITable")
