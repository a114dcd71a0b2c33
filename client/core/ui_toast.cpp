/*
 * Sets a message, fits the background to it and reveals it at once or from a delay task. The root
 * stays hidden until Reveal, which plays the sound and the animation together. Disposal cancels a
 * pending delay and stops the animation before the toast goes back to the pool, so nothing from
 * one use reaches the next.
 */
#include "client/core/ui_toast.h"

#include <algorithm>

#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/text_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIToast, "UIToast")

namespace Vantor {
namespace {
constexpr int kBackgroundPadding = 40;  // around the text, each side
}  // namespace

void UIToast::Show(const std::string& text, float delay) {
  if (m_DelayTask != 0) StopTask(m_DelayTask);
  m_DelayTask = 0;
  if (m_Root != nullptr) m_Root->SetActive(false);
  VtLayer::Show();
  if (m_LabelText != nullptr) {
    m_LabelText->SetText(text);
    m_LabelText->MakePixelPerfect();
    if (m_SpriteBG != nullptr) {
      // The width only grows: text 300 wide needs 380, but a sprite already 500 wide stays at 500.
      // The height follows the text each time.
      m_SpriteBG->SetDimensions(std::max(m_SpriteBG->width, m_LabelText->width + 2 * kBackgroundPadding),
                                m_LabelText->height + 2 * kBackgroundPadding);
    }
  }
  if (delay <= 0) {
    Reveal();
    return;
  }
  // The values are passed as parameters because the coroutine frame keeps those, while captures
  // would die with the temporary lambda.
  m_DelayTask = StartTask([](UIToast* self, float wait) -> engine::Task {
    co_await engine::Seconds(wait);
    // Cleared first, so a later Show or DisposeObject does not try to stop a task that has already
    // run.
    self->m_DelayTask = 0;
    self->Reveal();
  }(this, delay));
}

void UIToast::Show(int textCode, float delay, bool useLocalData) {
  auto& texts = TextManager::Instance();
  Show(useLocalData ? texts.GetLocalText({textCode}) : texts.GetBundleText(textCode), delay);
}

void UIToast::Reveal() {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::ToastString);
  if (m_Root != nullptr) m_Root->SetActive(true);
  if (m_Animation != nullptr) m_Animation->Play();
}

void UIToast::DisposeObject() {
  if (m_DelayTask != 0) StopTask(m_DelayTask);
  m_DelayTask = 0;
  if (m_Animation != nullptr) m_Animation->Stop();
  VtLayer::DisposeObject();
  PoolManager::Instance().Push<UIToast>(this);
}

}  // namespace Vantor
