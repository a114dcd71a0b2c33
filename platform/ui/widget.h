#pragma once
// UIWidget: the base of everything the toolkit draws. A widget is a rectangle of `width` x `height`
// UI units placed by its transform at its pivot, with a colour, an alpha and a depth that orders it
// among the widgets of its panel. A plain UIWidget draws nothing: it is a sized container (for a
// touch area or a layout) whose alpha fades everything under it.

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/templates/registry.h"

namespace engine {

class DrawContext;
class UIPanel;

class UIWidget : public Component {
 public:
  [[nodiscard]] DrawRole drawRole() const final { return DrawRole::kWidget; }
  enum class Pivot { kTopLeft, kTop, kTopRight, kLeft, kCenter, kRight, kBottomLeft, kBottom, kBottomRight };

  static void Describe(ComponentType<UIWidget>& t);

  int depth = 0;
  int width = 100;
  int height = 100;
  Pivot pivot = Pivot::kCenter;
  Color color = Color::White();

  [[nodiscard]] float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  void SetDimensions(int w, int h) {
    width = w;
    height = h;
  }
  [[nodiscard]] Vec2 localSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // The pivot as a fraction of the size: (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
  [[nodiscard]] Vec2 pivotOffset() const;
  // The rectangle in the widget's own space (x, y its lower-left corner).
  [[nodiscard]] Rect localRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  [[nodiscard]] std::array<Vec3, 4> worldCorners() const;

  // Alpha times the alpha of every widget and panel above it.
  [[nodiscard]] float CalculateFinalAlpha() const;
  [[nodiscard]] bool isVisible() const { return isActiveAndEnabled() && CalculateFinalAlpha() > 0.001F; }
  // The nearest panel on this object or above it, or null.
  [[nodiscard]] UIPanel* panel() const;

  // Sets the size the widget's content has by itself (a sprite's pixels, a label's text).
  virtual void MakePixelPerfect() {}
  // Adds this widget's quads; `ctx` maps local rectangles to the frame.
  virtual void Fill(DrawContext& /*ctx*/) {}
};

// A pivot as a fraction of a size: (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
Vec2 PivotOffset(UIWidget::Pivot pivot);

// The bounds of every enabled widget on active objects under `root` (and on `root` itself unless
// `include_root` is off), in the space of `relative_to` (x, y lower-left); empty when none.
Rect RelativeWidgetBounds(const Transform& relative_to, const Transform& root, bool include_root = true);

}  // namespace engine
