#pragma once
// UIPanel: a group of widgets drawn together. Panels draw in order of depth; within a panel its
// widgets draw in order of depth (ties keep the scene's order). A panel's alpha fades everything in
// it, and with clipping on, nothing in it shows (or takes touches) outside its clip region.

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/templates/registry.h"

namespace engine {

class UIPanel : public Component {
 public:
  [[nodiscard]] DrawRole drawRole() const final { return DrawRole::kPanel; }
  enum class Clipping { kNone, kClip };

  static void Describe(ComponentType<UIPanel>& t);

  int depth = 0;
  float alpha = 1;
  Clipping clipping = Clipping::kNone;
  Vec2 clipCenter;  // centre of the clip region in the panel's space
  Vec2 clipSize{720, 1280};
  Vec2 clipOffset;  // moved by a scroll view so the region stays still as the content moves

  [[nodiscard]] float CalculateFinalAlpha() const;
  // The clip region's corners in world space (bottom-left, top-right); the whole world without clipping.
  [[nodiscard]] Rect worldClipRect() const;
  // Whether a world point lies inside this panel's clip region and every clipping panel above it.
  [[nodiscard]] bool IsVisible(Vec2 world) const;
  // The panel's draw order was changed by code; kept for screens that refresh a panel after edits.
  void Refresh() {}
};

}  // namespace engine
