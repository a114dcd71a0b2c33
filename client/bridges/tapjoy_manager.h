#pragma once
// TapjoyManager: the Tapjoy offerwall placement. After the wall is dismissed the whole currency
// balance is spent at Tapjoy and handed to the caller, which turns it into clovers one to one.

#include <functional>
#include <memory>
#include <string>

#include "client/core/singleton.h"
#include "platform/services/ads_offerwall.h"

namespace Fablemint {

class TapjoyManager : public Vantor::SingletonGameObject<TapjoyManager> {
 public:
  using RewardCallback = std::function<void(int amount)>;
  using LoadCallback = std::function<void(bool)>;

  // Connects and prepares the placement.
  void initialization(const std::string& placementName);
  void DisposeObject() override;
  using VtObject::Show;
  void Show(RewardCallback callback);
  // The single loading-indicator listener (the wait indicator).
  void SetLoadAds(LoadCallback callback) { m_LoadAds = std::move(callback); }

  // The SDK's events.
  void OnContentReady();
  void OnRequestFailure();
  void OnContentShow();
  void OnContentDismiss();
  void OnGetCurrencyBalance(int balance);

  [[nodiscard]] bool IsConnected() const { return m_bConnected; }
  [[nodiscard]] const std::string& Placement() const { return m_Placement; }
  void Update() override;

 private:
  engine::OfferwallSimulator& Sdk() const;
  void Loading(bool on) {
    if (m_LoadAds) m_LoadAds(on);
  }
  void Connect();
  void RequestContent();

  std::string m_Placement;
  RewardCallback m_RewardCallback;
  LoadCallback m_LoadAds;
  bool m_bShowRequest = false;
  bool m_bConnected = false;
  bool m_bContentReady = false;
  float m_fContentIn = -1;  // the content request's answer arrives after this long
  std::unique_ptr<engine::OfferwallPresenter> m_Presenter;
};

}  // namespace Fablemint
