/*
 * Runs a countdown that ends in showing a badge, and turns a touch on it into a rewarded video and
 * a server request. ResetTime hides the badge and sets the wait, Update counts it down, and
 * ShowBadge ends it. A touch leads through PlayVideo to OnVideoResult, whose successful request
 * calls ResetTime and closes the loop. m_bBusy spans the video and the request, so a single round
 * runs at a time.
 */
#include "client/economy/ui_random_reward_ad.h"

#include <random>

#include "client/bridges/analytics_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIRandomRewardAd, "UIRandomRewardAd")

namespace Vantor {

UIRandomRewardAd::Services& UIRandomRewardAd::DefaultServices() {
  static Services services = [] {
    Services s;
    s.showRewardedVideo = [](std::function<void(bool)> done) {
      Fablemint::AppLovinManager::Instance().ShowRewardedVideo([done = std::move(done)](auto state) {
        done(state == Fablemint::AppLovinManager::kSTATE::Rewarded);
      });
    };
    s.send = [](bool rewarded, std::function<void()> done, std::function<void()> failed) {
      NetworkManager& net = NetworkManager::Instance();
      if (rewarded) {
        net.ReqSDRewardedAD(std::move(done), std::move(failed));
      } else {
        net.ReqCancelSDRewardedAD(std::move(done), std::move(failed));
      }
    };
    // The generator is static: it is seeded once and keeps its sequence across calls. Both bounds
    // are inclusive, so an argument of 8 gives 1 to 8.
    s.random = [](int n) {
      static std::mt19937 engine{std::random_device{}()};
      return std::uniform_int_distribution<int>(1, n)(engine);
    };
    return s;
  }();
  return services;
}

void UIRandomRewardAd::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  ResetTime();
}

// Reads the stored time of the last offer, so after a request it must run once the records hold
// the new time; calling it earlier would compute the wait from the old one.
void UIRandomRewardAd::ResetTime() {
  if (m_Root != nullptr) m_Root->SetActive(false);
  const std::int64_t last = DataManager::Instance().UserData().SHOW_SD_RV_DT;
  const int delay = DataManager::Instance().GetValue(Constants::kIVALUE_SD_RV_AD_DELAY);
  const std::int64_t now = NetworkManager::Instance().GetCurrentUTCTime();
  m_RemainTime = static_cast<float>(UtilManager::Instance().GetRemainTime(now, last, delay));
}

// ShowRoot puts the badge up at once, even if part of the wait is left. HideRoot also stops the
// countdown, because Update returns while paused.
void UIRandomRewardAd::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::ShowRoot:
      m_IsPause = false;
      ShowBadge();
      break;
    case kNOTIFY::HideRoot:
      m_IsPause = true;
      if (m_Root != nullptr) m_Root->SetActive(false);
      break;
  }
}

// Counts only while the badge is hidden and not paused. With 2.0 seconds left and a frame of 0.5,
// 1.5 remain and are passed to FrameDemand; at 0 or below the badge appears.
void UIRandomRewardAd::Update() {
  if (m_IsPause || m_Root == nullptr || m_Root->activeSelf()) return;
  m_RemainTime -= engine::Time::deltaTime();
  if (m_RemainTime <= 0) {
    ShowBadge();
  } else {
    engine::FrameDemand::In(m_RemainTime);
  }
}

void UIRandomRewardAd::ShowBadge() {
  if (m_Root != nullptr) m_Root->SetActive(true);
  if (m_Sprite == nullptr) return;
  const int n = m_Services.random ? m_Services.random(kSPRITE_COUNT) : 1;
  m_Sprite->SetSpriteName(kSPRITE_FORMAT + std::to_string(n));
  m_Sprite->MakePixelPerfect();
}

void UIRandomRewardAd::OnBtnShowAd() {
  if (m_bBusy) return;
  if (DataManager::Instance().HasItem(Constants::kITEM_REMOVE_AD, 1, false)) {
    PlayVideo();
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  engine::Ref<UIRandomRewardAd> self(this);
  // The Yes may come after this badge is gone, so the callback holds a Ref and checks it before
  // use.
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    if (self) self->PlayVideo();
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_OFFER, true);
}

void UIRandomRewardAd::PlayVideo() {
  // Busy is tested again here because the popup's Yes arrives later than the touch that
  // OnBtnShowAd checked.
  if (m_bBusy || !m_Services.showRewardedVideo) return;
  m_bBusy = true;
  engine::Ref<UIRandomRewardAd> self(this);
  m_Services.showRewardedVideo([self](bool rewarded) {
    if (self) self->OnVideoResult(rewarded);
  });
}

// An unfinished video is sent too, with false. Each way out releases m_bBusy, otherwise the badge
// would ignore further touches.
void UIRandomRewardAd::OnVideoResult(bool rewarded) {
  AnalyticsManager::Instance().AdClickFreeClover();
  if (!m_Services.send) {
    m_bBusy = false;
    return;
  }
  engine::Ref<UIRandomRewardAd> self(this);
  // Either answer starts the delay again; a failed request leaves the badge up for another try.
  m_Services.send(
      rewarded,
      [self] {
        if (!self) return;
        self->m_bBusy = false;
        self->ResetTime();
      },
      [self] {
        if (self) self->m_bBusy = false;
      });
}

}  // namespace Vantor
