#pragma once
// DrawContext: what a widget's Fill sees. It maps rectangles in the widget's own space to quads in
// the frame, applying the widget's transform, final alpha and its panel's clipping.

#include <memory>

#include "platform/scene/transform.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace engine {

class DrawContext {
 public:
  DrawContext(const UIView& view, const Transform& transform, float alpha, int clip, DrawList& out);

  [[nodiscard]] float alpha() const { return alpha_; }
  // The size of one local unit in frame pixels (largest axis), for picking a raster size.
  [[nodiscard]] float pixelScale() const { return pixel_scale_; }

  // Draws `source` (picture pixels, from its top-left corner) of `image` over `local` (the widget's
  // space, x and y its lower-left corner). A null image fills with `tint`.
  void Quad(const std::shared_ptr<const Image>& image, Rect source, Rect local, Color tint);

 private:
  const UIView& view_;
  Vec3 origin_;
  Vec3 axis_x_;
  Vec3 axis_y_;
  float angle_ = 0;
  bool flip_x_ = false;
  bool flip_y_ = false;
  float pixel_scale_ = 1;
  float alpha_;
  int clip_;
  DrawList& out_;
};

// Fills `out` with every visible widget of the scene, panels by depth, then widgets by depth.
class Scene;
void CollectDrawList(Scene& scene, const UIView& view, DrawList& out);

}  // namespace engine
