/*
 * Shows the Tapjoy offerwall once its content has loaded and pays out the balance when it closes.
 * Show either opens ready content at once or leaves a request that Update completes after a
 * simulated load time. Dismissal reads the balance, spends it and then rewards the player. Loading
 * is switched on by Show and off when the wall opens or the request fails.
 */
#include "client/bridges/tapjoy_manager.h"

#include "client/bridges/bridge_services.h"
#include "client/bridges/ui_desktop_offerwall.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/log/log.h"

namespace Fablemint {

engine::OfferwallSimulator& TapjoyManager::Sdk() const {
  return Vantor::BridgeServices::Instance().TapjoyOfferwall();
}

void TapjoyManager::Connect() {
  if (m_bConnected) return;
  if (!m_Presenter) m_Presenter = std::make_unique<Vantor::DesktopOfferwallPresenter>();
  Sdk().SetPresenter(m_Presenter.get());
  m_bConnected = true;
}

void TapjoyManager::initialization(const std::string& placementName) {
  Connect();
  m_Placement = placementName;
  if (m_Placement.empty()) engine::LogWarning("Tapjoy: no placement is set");
}

void TapjoyManager::DisposeObject() {
  Sdk().SetPresenter(nullptr);
  m_RewardCallback = nullptr;
  m_LoadAds = nullptr;
  SingletonGameObject<TapjoyManager>::DisposeObject();
}

void TapjoyManager::RequestContent() {
  // A negative timer means no load is running. A second request during a load keeps the running
  // timer.
  if (m_fContentIn < 0)
    m_fContentIn = static_cast<float>(Vantor::BridgeServices::Instance().Desktop().AdLoadSeconds);
}

void TapjoyManager::Show(RewardCallback callback) {
  Loading(true);
  m_RewardCallback = std::move(callback);
  Vantor::BridgeServices::Instance().ConnectOfferwall(Sdk());
  // Content loaded earlier without a pending show is used straight away.
  if (m_bContentReady) {
    OnContentShow();
    return;
  }
  Connect();
  m_bShowRequest = true;
  RequestContent();
}

void TapjoyManager::Update() {
  if (m_fContentIn < 0) return;
  m_fContentIn -= engine::Time::deltaTime();
  // Zero still waits: with 1 second to load and frames of 0.5, the timer goes 0.5, 0, -0.5, and
  // the third frame completes the load. It then stays negative, so the result is reported once.
  if (m_fContentIn >= 0) {
    engine::FrameDemand::In(m_fContentIn);
    return;
  }
  // An empty placement fails only here, after the load time, so the caller sees the same loading
  // phase first.
  if (m_Placement.empty()) {
    OnRequestFailure();
    return;
  }
  OnContentReady();
}

void TapjoyManager::OnContentReady() {
  m_bContentReady = true;
  // Without a waiting Show the content is just kept ready for the next one.
  if (m_bShowRequest) OnContentShow();
}

void TapjoyManager::OnRequestFailure() {
  m_bShowRequest = false;
  Loading(false);
}

void TapjoyManager::OnContentShow() {
  Loading(false);
  m_bContentReady = false;  // content is used up once shown
  engine::Ref<TapjoyManager> self(this);
  if (!Sdk().Show([self] {
        if (self) self->OnContentDismiss();
      })) {
    OnRequestFailure();
  }
}

void TapjoyManager::OnContentDismiss() {
  m_bShowRequest = false;
  OnGetCurrencyBalance(Sdk().Balance());
}

void TapjoyManager::OnGetCurrencyBalance(int balance) {
  if (balance <= 0) return;
  // The balance is spent before the reward is given, so the same currency isn't paid twice. A
  // balance of 50 is spent whole and the callback gets 50; if spending fails, nothing is paid.
  if (!Sdk().Spend(balance)) return;
  if (m_RewardCallback) m_RewardCallback(balance);
}

}  // namespace Fablemint
