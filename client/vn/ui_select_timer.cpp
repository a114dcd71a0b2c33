/*
 * Counts a timed choice down: SetTime arms the limit and shows the bar, then Update drains it
 * frame by frame and notifies UISelect, first to shake the buttons and later that time is up. A
 * limit of zero or less means idle, so Update does nothing until SetTime gives a new one.
 */
#include "client/vn/ui_select_timer.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "client/vn/ui_select.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISelectTimer, "UISelectTimer")

namespace Vantor {

void UISelectTimer::Initialization() {
  VtLayer::Initialization();
  TopCheckable = false;
}

void UISelectTimer::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (c) m_Pause = *c == kNOTIFY::EnableTutorialMode;
}

void UISelectTimer::SetTime(float seconds) {
  m_LimitTime = seconds;
  m_Time = 0;
  m_IsShake = false;
  if (m_SpriteOfBar != nullptr) m_SpriteOfBar->fillAmount = 1;
  Show();
}

void UISelectTimer::Update() {
  if (m_Pause || m_LimitTime <= 0) return;
  engine::FrameDemand::NextFrame();
  m_Time += engine::Time::deltaTime();
  if (m_SpriteOfBar != nullptr) m_SpriteOfBar->fillAmount = std::clamp(1 - m_Time / m_LimitTime, 0.0f, 1.0f);
  // With a limit of 10 seconds and the default rate of 0.2 this is reached at 8 seconds; m_IsShake
  // keeps it to one notice per countdown.
  if (!m_IsShake && m_LimitTime - m_Time <= m_LimitTime * kSHAKE_BELOW_THE_RATE) {
    m_IsShake = true;
    GameManager::Instance().Notify<UISelect>(UISelect::kNOTIFY::ShakeOn);
  }
  if (m_Time >= m_LimitTime) {
    // Cleared before the notice goes out, so a SetTime made in response to it is not wiped.
    m_LimitTime = 0;  // once
    Hide();
    GameManager::Instance().Notify<UISelect>(UISelect::kNOTIFY::TimeOut);
  }
}

}  // namespace Vantor
