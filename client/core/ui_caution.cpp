/*
 * Runs a single fade as a coroutine started at initialization: the sprite and label ramp up
 * together, hold for kSTAY seconds, ramp down, and the layer is then popped from the game manager.
 * Disposal is where the lobby gets its Play notice, so the notice does not depend on the fade
 * having finished.
 */
#include "client/core/ui_caution.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaution, "UICaution")

void UICaution::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  SetAlpha(0);
  StartTask(ShowTask());
}

void UICaution::DisposeObject() {
  VtLayer::DisposeObject();
  Vantor::GameManager::Instance().Notify("UILobby", kLOBBY_NOTIFY::Play);
}

void UICaution::SetAlpha(float a) {
  if (m_Sprite != nullptr) m_Sprite->SetAlpha(a);
  if (m_Label != nullptr) m_Label->SetAlpha(a);
}

float UICaution::Alpha() const {
  if (m_Sprite != nullptr) return m_Sprite->alpha();
  return m_Label != nullptr ? m_Label->alpha() : 0;
}

engine::Task UICaution::ShowTask() {
  if (kFADE_TIME > 0) {
    for (float remain = kFADE_TIME; remain > 0;) {
      co_await engine::NextFrame();
      remain -= engine::Time::deltaTime();
      // With kFADE_TIME 2 and 1.5 seconds remaining, alpha is 1 - 0.75 = 0.25; the clamp covers
      // the last frame, where remain drops below zero.
      SetAlpha(std::clamp(1 - remain / kFADE_TIME, 0.0F, 1.0F));
    }
  }
  SetAlpha(1);
  co_await engine::Seconds(kSTAY);
  if (kFADE_TIME > 0) {
    for (float remain = kFADE_TIME; remain > 0;) {
      co_await engine::NextFrame();
      remain -= engine::Time::deltaTime();
      SetAlpha(std::clamp(remain / kFADE_TIME, 0.0F, 1.0F));
    }
  }
  Vantor::GameManager::Instance().Pop<UICaution>();
}
