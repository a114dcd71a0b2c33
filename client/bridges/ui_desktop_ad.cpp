/*
 * Plays simulated ads on the game's own layer stack. The presenter pushes a layer and passes it
 * the ad and the caller's callback; Update counts the time down, and the outcome is reported when
 * the layer is closed or disposed. The pending callback doubles as the sign that an ad is running,
 * and it is emptied before it is called, so one ad reports one outcome.
 */
#include "client/bridges/ui_desktop_ad.h"

#include <cmath>

#include "client/core/game_manager.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIDesktopAd, "UIDesktopAd")
VT_REGISTER_COMPONENT(Vantor::UIDesktopBanner, "UIDesktopBanner")

namespace Vantor {

void UIDesktopAd::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIDesktopAd::DisposeObject() {
  // An ad taken down from outside (sign-out clears every screen) is over for its caller too.
  if (auto done = std::exchange(m_Done, nullptr)) done(engine::AdOutcome::Skipped);
  VtLayer::DisposeObject();
}

void UIDesktopAd::Play(const engine::AdPresentation& ad, std::function<void(engine::AdOutcome)> done) {
  m_Format = ad.format;
  m_fRemaining = static_cast<float>(ad.seconds);
  m_Done = std::move(done);
  if (m_LabelOfTitle != nullptr) {
    m_LabelOfTitle->SetText(ad.format == engine::AdFormat::Rewarded ? "Rewarded video" : "Advertisement");
  }
  Refresh();
  Show();
}

void UIDesktopAd::Update() {
  // Stops at zero but keeps the callback: a finished ad stays on screen until it is closed.
  if (!m_Done || m_fRemaining <= 0) return;
  m_fRemaining = std::max(0.0F, m_fRemaining - engine::Time::deltaTime());
  Refresh();
  if (m_fRemaining > 0) engine::FrameDemand::NextFrame();
}

void UIDesktopAd::Refresh() {
  const bool over = m_fRemaining <= 0;
  if (m_LabelOfCountdown != nullptr) {
    if (over) {
      m_LabelOfCountdown->SetText(m_Format == engine::AdFormat::Rewarded ? "Reward earned" : "");
    } else {
      // Rounds up so the text does not show 0 while time remains: 4.2 seconds reads 5, and 0.3
      // reads 1.
      m_LabelOfCountdown->SetText(std::to_string(static_cast<int>(std::ceil(m_fRemaining))));
    }
  }
  if (m_LabelOfClose != nullptr) {
    // An interstitial reads Close from the start, yet closing it early still reports Skipped.
    m_LabelOfClose->SetText(over || m_Format == engine::AdFormat::Interstitial ? "Close"
                                                                               : "Skip (no reward)");
  }
}

void UIDesktopAd::OnBtnClose() {
  // Taken before the Pop below, so DisposeObject finds no callback and cannot report Skipped ahead
  // of the real outcome. A second press finds it empty and returns.
  auto done = std::exchange(m_Done, nullptr);
  if (!done) return;
  const engine::AdOutcome outcome =
      m_fRemaining <= 0 ? engine::AdOutcome::Completed : engine::AdOutcome::Skipped;
  GameManager::Instance().Pop<UIDesktopAd>();
  done(outcome);
}

void UIDesktopBanner::Initialization() {
  VtLayer::Initialization();
  TopCheckable = false;
}

void DesktopAdPresenter::Present(const engine::AdPresentation& ad,
                                 std::function<void(engine::AdOutcome)> done) {
  auto& game = GameManager::Instance();
  // A second ad is refused, because Play on the same layer would overwrite the first caller's
  // callback.
  if (game.HasKey<UIDesktopAd>()) {
    engine::LogWarning("ads: an ad is already on screen");
    done(engine::AdOutcome::FailedToDisplay);
    return;
  }
  UIDesktopAd* screen = game.Push<UIDesktopAd>(kPREFAB_AD);
  if (screen == nullptr) {
    done(engine::AdOutcome::FailedToDisplay);
    return;
  }
  screen->Play(ad, std::move(done));
}

void DesktopAdPresenter::SetBannerVisible(const std::string& /*unit*/, bool visible) {
  auto& game = GameManager::Instance();
  if (!visible) {
    game.Pop<UIDesktopBanner>();
    return;
  }
  if (game.Push<UIDesktopBanner>(kPREFAB_BANNER) == nullptr)
    engine::LogWarning("ads: the banner could not be shown");
}

}  // namespace Vantor
