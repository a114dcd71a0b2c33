/*
 * Compares the scroll view's position with the last one seen on each Update and moves the
 * collider's centre the opposite way, so the two movements cancel out.
 */
#include "client/core/fixed_box_collider.h"

#include "platform/templates/register.h"

namespace Vantor {

void FixedBoxCollider::Awake() {
  // The starting position counts as already seen, so the collider keeps its own centre until the
  // first move.
  if (m_ScrollView != nullptr) m_vPrevPosition = m_ScrollView->localPosition;
}

void FixedBoxCollider::Update() {
  if (m_ScrollView == nullptr || m_BoxCollider == nullptr) return;
  const engine::Vec3 now = m_ScrollView->localPosition;
  if (now == m_vPrevPosition) return;
  m_vPrevPosition = now;
  m_BoxCollider->center = m_vFixedPosition - now;
}

}  // namespace Vantor

VT_REGISTER_COMPONENT(Vantor::FixedBoxCollider, "FixedBoxCollider")
