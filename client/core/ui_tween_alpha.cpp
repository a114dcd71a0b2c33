/*
 * Advances a play time each frame, turns it into a fraction of the duration and blends the
 * widget's alpha between the two ends. The type decides what happens at the end: stop, start over
 * or swap direction.
 */
#include "client/core/ui_tween_alpha.h"

#include <algorithm>

#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

namespace Vantor {

void UITweenAlpha::ResetToPlay() {
  m_fPlayTime = 0;
  m_bReverse = false;
  m_bEndStartDelay = true;
}

void UITweenAlpha::Update() {
  engine::FrameDemand::NextFrame();
  m_fPlayTime += engine::Time::deltaTime();
  if (m_bEndStartDelay) {
    // The widget is left untouched during the delay, so it keeps whatever alpha it had.
    if (m_fPlayTime <= m_fStartDelay) return;
    m_fPlayTime = 0;
    m_bEndStartDelay = false;
  }
  // A zero length reaches its end at once instead of dividing by zero.
  const float t = m_fDuring > 0 ? m_fPlayTime / m_fDuring : 1.0F;
  const float f = std::clamp(t, 0.0F, 1.0F);
  float alpha = m_fFrom + (m_fTo - m_fFrom) * f;
  switch (m_Type) {
    case kTYPE::Once:
      break;
    case kTYPE::Loop:
      if (t >= 1) m_fPlayTime = 0;
      break;
    case kTYPE::PingPong:
      // On the way back the ends swap: from 0 to 1 with f at 0.25, alpha is 0.75.
      if (m_bReverse) alpha = m_fTo + (m_fFrom - m_fTo) * f;
      if (t >= 1) {
        m_fPlayTime = 0;
        m_bReverse = !m_bReverse;
      }
      break;
    default:
      return;
  }
  if (m_Widget != nullptr) m_Widget->SetAlpha(alpha);
  if (m_Type == kTYPE::Once && m_fDuring <= m_fPlayTime) SetEnabled(false);
}

}  // namespace Vantor

VT_REGISTER_COMPONENT(Vantor::UITweenAlpha, "UITweenAlpha")
