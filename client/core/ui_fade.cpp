/*
 * Raises the background's alpha from Update by counting a timer down, and pops the layer once when
 * the timer reaches zero. Initialization resets the timer and the popped flag together, so a new
 * run starts clear.
 */
#include "client/core/ui_fade.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIFade, "UIFade")

void UIFade::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  if (m_SpriteBG != nullptr) m_SpriteBG->SetAlpha(0);
  m_During = m_RemainTime = kDURING;
  m_bPopped = false;
}

void UIFade::DisposeObject() {
  VtLayer::DisposeObject();
  m_Callback = nullptr;
}

void UIFade::Update() {
  if (m_bPopped) return;
  engine::FrameDemand::NextFrame();
  m_RemainTime -= engine::Time::deltaTime();
  // With 0.6 of the 1.5 seconds left, alpha is 1 - 0.4 = 0.6.
  if (m_SpriteBG != nullptr) m_SpriteBG->SetAlpha(std::clamp(1 - m_RemainTime / m_During, 0.0F, 1.0F));
  if (m_RemainTime > 0) return;
  // Popped once; the object lingers until the end of the frame.
  m_bPopped = true;
  Vantor::GameManager::Instance().Pop<UIFade>();
}
