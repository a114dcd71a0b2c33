/*
 * Runs interstitials, rewarded videos and a banner on the ads simulator, driven by its events. A
 * show request stores its callback, then shows a ready ad or starts loading one; the loaded event
 * shows the ad only if a callback is waiting, so a preloaded ad stays in reserve. The hidden and
 * failure events, and the reward, end in FinishInterstitial or FinishRewarded, which release the
 * wait indicator, hand over the result and start a reload countdown. Update must run for the
 * simulator's time and those countdowns to advance.
 */
#include "client/bridges/app_lovin_manager.h"

#include "client/bridges/analytics_manager.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/ui_desktop_ad.h"
#include "client/net/backend_connection.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/log/log.h"

namespace Fablemint {

Vantor::Multicast<bool>& AppLovinManager::OnConnect() {
  static Vantor::Multicast<bool> event;
  return event;
}

engine::AdsSimulator& AppLovinManager::Sdk() const { return Vantor::BridgeServices::Instance().Ads(); }

const std::string& AppLovinManager::InterstitialUnit() const {
  return Vantor::BridgeServices::Instance().AppLovin().m_AOSInterstitialPlacement;
}
const std::string& AppLovinManager::RewardedUnit() const {
  return Vantor::BridgeServices::Instance().AppLovin().m_AOSRewardedVideoPlacement;
}
const std::string& AppLovinManager::BannerUnit() const {
  return Vantor::BridgeServices::Instance().AppLovin().m_AOSBannerPlacement;
}

bool AppLovinManager::IsSdkInitialized() const { return Sdk().IsInitialized(); }

void AppLovinManager::Initialization() {
  if (!m_Presenter) m_Presenter = std::make_unique<Vantor::DesktopAdPresenter>();
  Sdk().SetPresenter(m_Presenter.get());
  // The listener has to be in place before Initialize, or the initialized event would find no
  // handler and no ads would be loaded.
  Subscribe();
  // The simulator belongs to BridgeServices and can already be up when this manager starts, so the
  // set-up is then run directly.
  if (Sdk().IsInitialized()) {
    OnInitialized();
    return;
  }
  Sdk().Initialize(Vantor::BridgeServices::Instance().AppLovin().m_SdkKey);
}

void AppLovinManager::DisposeObject() {
  // The simulator can outlive this object: it must lose its listener and its raw pointer to
  // m_Presenter, which is owned here, before they go.
  Sdk().SetListener({});
  Sdk().SetPresenter(nullptr);
  m_RewardedVideoCallback = nullptr;
  m_InterstitialCloseCallback = nullptr;
  SingletonGameObject<AppLovinManager>::DisposeObject();
}

void AppLovinManager::Subscribe() {
  engine::Ref<AppLovinManager> self(this);
  // Wraps a handler so that it looks the manager up through the reference on each event and does
  // nothing when it is gone.
  auto with = [self](auto f) {
    return [self, f](auto&&... args) {
      if (AppLovinManager* m = self.get()) f(*m, args...);
    };
  };
  engine::AdsListener l;
  l.initialized = with([](AppLovinManager& m) { m.OnInitialized(); });
  l.interstitialLoaded = with([](AppLovinManager& m, const std::string& unit) {
    // A waiting callback means a caller asked for this ad; without one the load was only a
    // preload.
    if (m.m_InterstitialCloseCallback) m.Sdk().ShowInterstitial(unit);
  });
  l.interstitialLoadFailed =
      with([](AppLovinManager& m, const std::string&, int) { m.FinishInterstitial(); });
  l.interstitialDisplayFailed =
      with([](AppLovinManager& m, const std::string&, int) { m.FinishInterstitial(); });
  l.interstitialHidden = with([](AppLovinManager& m, const std::string&) {
    Vantor::AnalyticsManager::Instance().Impression(kIS_EVENT_NAME);
    m.FinishInterstitial();
  });
  l.rewardedLoaded = with([](AppLovinManager& m, const std::string& unit) {
    if (!m.m_RewardedVideoCallback) return;
    Vantor::AnalyticsManager::Instance().Impression(kRV_EVENT_NAME);
    m.Sdk().ShowRewarded(unit);
  });
  l.rewardedLoadFailed =
      with([](AppLovinManager& m, const std::string&, int) { m.FinishRewarded(kSTATE::Failed); });
  l.rewardedDisplayFailed =
      with([](AppLovinManager& m, const std::string&, int) { m.FinishRewarded(kSTATE::FailedToDisplay); });
  l.rewardReceived = with([](AppLovinManager& m, const std::string&, const std::string& proof) {
    // Kept before the result is reported, so that the callback can already take the proof.
    m.m_RewardProof = proof;
    m.FinishRewarded(kSTATE::Rewarded);
  });
  // Closing after a reward also lands here, but the callback is gone by then, so the Cancel
  // reaches nobody. Only a video closed without a reward reports Cancel.
  l.rewardedHidden = with([](AppLovinManager& m, const std::string&) { m.FinishRewarded(kSTATE::Cancel); });
  l.bannerLoaded = with([](AppLovinManager& m, const std::string& unit) {
    // The banner can finish loading after it was hidden, so the wanted state is applied again.
    if (!m.m_IsShowBanner) m.Sdk().HideBanner(unit);
  });
  Sdk().SetListener(std::move(l));
}

void AppLovinManager::OnInitialized() {
  Sdk().CreateBanner(BannerUnit());
  if (!m_IsShowBanner) Sdk().HideBanner(BannerUnit());
  Sdk().LoadInterstitial(InterstitialUnit());
  Sdk().LoadRewarded(RewardedUnit());
}

void AppLovinManager::ShowInterstitial(std::function<void()> closeCallback) {
  // The game's flow continues at once when no ad may or can be shown.
  if (m_IsAdsIgnore || !Sdk().IsInitialized() || InterstitialUnit().empty()) {
    if (closeCallback) closeCallback();
    return;
  }
  if (m_InterstitialCloseCallback) {
    // One is on its way already: that caller keeps its callback; this one goes on without an ad.
    if (closeCallback) closeCallback();
    return;
  }
  // The slot also marks an ad in progress, so a missing callback is replaced by one that does
  // nothing; an empty slot would keep the loaded ad from being shown.
  m_InterstitialCloseCallback = closeCallback ? std::move(closeCallback) : [] {};
  if (Sdk().IsInterstitialReady(InterstitialUnit())) {
    Sdk().ShowInterstitial(InterstitialUnit());
    return;
  }
  Busy(true);
  Sdk().LoadInterstitial(InterstitialUnit());
}

void AppLovinManager::FinishInterstitial() {
  Busy(false);
  // The slot is cleared before the call, so the callback can request another ad without being
  // turned away as a duplicate.
  if (auto callback = std::exchange(m_InterstitialCloseCallback, nullptr)) callback();
  m_fInterstitialReload = kRELOAD_DELAY;
}

void AppLovinManager::ShowRewardedVideo(std::function<void(kSTATE)> callback) {
  // An old proof must not be taken for the new reward. While a video is in progress it is kept,
  // since the proof may belong to that one.
  if (!m_RewardedVideoCallback) m_RewardProof.clear();
  if (m_IsAdsIgnore) {
    // No video was watched, so this reward comes with an empty proof.
    if (callback) callback(kSTATE::Rewarded);
    return;
  }
  if (!Sdk().IsInitialized() || RewardedUnit().empty()) {
    if (callback) callback(kSTATE::NotInit);
    return;
  }
  if (m_RewardedVideoCallback) {
    // One is on its way already: that caller keeps its result; this one is told none could show.
    if (callback) callback(kSTATE::FailedToDisplay);
    return;
  }
  Busy(true);
  // The reward is for whoever is signed in now.
  Sdk().SetUserId(Vantor::BackendConnection::Instance().GetUUID());
  // Set before showing or loading, because the event handlers deliver the result through this
  // slot.
  m_RewardedVideoCallback = callback ? std::move(callback) : [](kSTATE) {};
  if (Sdk().IsRewardedReady(RewardedUnit())) {
    Vantor::AnalyticsManager::Instance().Impression(kRV_EVENT_NAME);
    Sdk().ShowRewarded(RewardedUnit());
    return;
  }
  Sdk().LoadRewarded(RewardedUnit());
}

void AppLovinManager::FinishRewarded(kSTATE state) {
  Busy(false);
  if (auto callback = std::exchange(m_RewardedVideoCallback, nullptr)) callback(state);
  m_fRewardedReload = kRELOAD_DELAY;
}

void AppLovinManager::ShowBanner() {
  // A refused request leaves m_IsShowBanner unset, so it is not remembered for later.
  if (m_IsAdsIgnore || !Sdk().IsInitialized() || BannerUnit().empty()) return;
  m_IsShowBanner = true;
  Sdk().ShowBanner(BannerUnit());
}

void AppLovinManager::HideBanner() {
  m_IsShowBanner = false;
  Sdk().HideBanner(BannerUnit());
}

void AppLovinManager::SetHasUserConsent(bool consent) { Sdk().SetHasUserConsent(consent); }
void AppLovinManager::SetDoNotSell(bool doNotSell) { Sdk().SetDoNotSell(doNotSell); }

void AppLovinManager::SetIgnoreAds(bool ignore) {
  m_IsAdsIgnore = ignore;
  // Turning the flag off again does not bring the banner back; ShowBanner has to be called.
  if (ignore) HideBanner();
}

void AppLovinManager::Update() {
  const float dt = engine::Time::deltaTime();
  Sdk().Tick(dt);
  // A negative countdown is idle. From 1.0 with steps of 0.4 it goes 0.6, 0.2, -0.2, and the load
  // starts once, on the step that crosses zero.
  if (m_fInterstitialReload >= 0) {
    m_fInterstitialReload -= dt;
    if (m_fInterstitialReload < 0) Sdk().LoadInterstitial(InterstitialUnit());
  }
  if (m_fRewardedReload >= 0) {
    m_fRewardedReload -= dt;
    if (m_fRewardedReload < 0) Sdk().LoadRewarded(RewardedUnit());
  }
  // Asks for the next frame at the earliest pending moment: with the simulator due in 5 s and a
  // reload in 0.6 s, that is 0.6 s. With nothing pending no frame is requested.
  double due = Sdk().NextDue();
  if (m_fInterstitialReload >= 0) due = std::min(due, static_cast<double>(m_fInterstitialReload));
  if (m_fRewardedReload >= 0) due = std::min(due, static_cast<double>(m_fRewardedReload));
  if (due < engine::FrameDemand::kNever) engine::FrameDemand::In(due);
}

}  // namespace Fablemint
