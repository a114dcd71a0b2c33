#pragma once
// BoxCollider: the touch area of an object, a box of `size` around `center` in the object's space.
// A size of zero on x or y takes the size of the widget on the same object.

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/templates/registry.h"

namespace engine {

class BoxCollider : public Component {
 public:
  static void Describe(ComponentType<BoxCollider>& t);

  Vec3 center;
  Vec3 size;

  // The area in the object's space (x, y its lower-left corner).
  [[nodiscard]] Rect localRect() const;
  // Whether the world point lies inside the area.
  [[nodiscard]] bool Contains(Vec2 world) const;
  [[nodiscard]] float worldZ() const;
};

}  // namespace engine
