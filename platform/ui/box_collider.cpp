/*
 * Works out an object's touch rectangle in its own space and tests world points against it.
 * Contains moves the point into that space, so the object's rotation and scale count.
 */
#include "platform/ui/box_collider.h"

#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/widget.h"

namespace engine {

void BoxCollider::Describe(ComponentType<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
}

Rect BoxCollider::localRect() const {
  float w = size.x;
  float h = size.y;
  // One zero side is enough for the widget's rectangle to replace both, with `center` as an
  // offset. Without a widget the area stays empty.
  if (w == 0 || h == 0) {
    if (const auto* widget = gameObject().GetComponent<UIWidget>()) {
      const Rect r = widget->localRect();
      return {r.x + center.x, r.y + center.y, r.width, r.height};
    }
  }
  return {center.x - w / 2, center.y - h / 2, w, h};
}

bool BoxCollider::Contains(Vec2 world) const {
  const Vec3 local = transform().InverseTransformPoint({world.x, world.y, 0});
  return localRect().Contains(local.xy());
}

float BoxCollider::worldZ() const { return transform().TransformPoint(center).z; }

}  // namespace engine

VT_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider")
