/*
 * Applies one-time layout corrections taken from the game manager. Both components write straight
 * into their object's transform and then ask for their own destruction; FixedPosition acts on the
 * first call it gets, from Awake or from a caller.
 */
#include "client/core/fixed_position.h"

#include "client/core/game_manager.h"
#include "platform/app/device.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

namespace Vantor {

void FixedPosition::Awake() {
  if (kAUTOMATIC_START) UpdatePosition();
}

void FixedPosition::UpdatePosition(kTYPE type) {
  m_Type = type;
  UpdatePosition();
}

void FixedPosition::UpdatePosition() {
  // The component outlives this call until the frame ends, so without the flag a second call would
  // add the shift twice.
  if (done_) return;
  done_ = true;
  // In another orientation, or with type None, nothing moves, yet the single attempt is still used
  // up.
  if (engine::Device::info().orientation == engine::Orientation::kPortrait && m_Type != kTYPE::None) {
    const engine::Vec2 fix = GameManager::Instance().FixPixel();
    const float sign = m_Type == kTYPE::Top ? 1.0F : -1.0F;
    engine::Vec3& p = transform().localPosition;
    p = {p.x + sign * fix.x, p.y + sign * fix.y, p.z};
  }
  // Once only: the component goes at the end of this frame.
  engine::Destroy(this);
}

void FixedRatio::Awake() {
  const engine::Vec2 ratio = GameManager::Instance().Ratio();
  engine::Vec3& s = transform().localScale;
  s = {s.x * ratio.x, s.y * ratio.y, 0};
  engine::Destroy(this);
}

}  // namespace Vantor

VT_REGISTER_COMPONENT(Vantor::FixedPosition, "FixedPosition")
VT_REGISTER_COMPONENT(Vantor::FixedRatio, "FixedRatio")
