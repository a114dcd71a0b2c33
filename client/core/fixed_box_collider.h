#pragma once
// FixedBoxCollider keeps a touch area still on screen while its scroll view moves: whenever the
// scroll view's local position changes, the area's centre becomes m_vFixedPosition minus it.

#include "client/core/vt_object.h"
#include "platform/ui/box_collider.h"

namespace Vantor {

class FixedBoxCollider : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_ScrollView", &FixedBoxCollider::m_ScrollView);
    t.Field("m_BoxCollider", &FixedBoxCollider::m_BoxCollider);
    t.Field("m_vFixedPosition", &FixedBoxCollider::m_vFixedPosition);
  }

  engine::Transform* m_ScrollView = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  engine::Vec3 m_vFixedPosition;
  engine::Vec3 m_vPrevPosition;

  void Awake() override;
  void Update() override;
};

}  // namespace Vantor
