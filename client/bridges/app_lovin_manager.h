#pragma once
// AppLovinManager: interstitials, rewarded videos and the bottom banner through the ad mediation.
// Every interstitial path ends in its close callback and every rewarded-video path in exactly one
// result, so no ad call blocks the game; a used or failed ad is reloaded a second later. Owners of
// the remove-ads item see no ads and get rewards without watching.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "client/core/enum_names.h"
#include "client/core/multicast.h"
#include "client/core/singleton.h"
#include "platform/services/ads_simulator.h"

namespace Fablemint {

class AppLovinManager : public Vantor::SingletonGameObject<AppLovinManager> {
 public:
  VT_MEMBER_ENUM(kSTATE, None, NotLoaded, NotInit, Failed, FailedToDisplay, Rewarded, FreeRewarded, Cancel)
  static constexpr const char* kIS_EVENT_NAME = "IS_Impression";
  static constexpr const char* kRV_EVENT_NAME = "RV_Impression";
  static constexpr float kRELOAD_DELAY = 1.0F;

  // True while an ad is being fetched or shown: the wait indicator blocks the screen.
  static Vantor::Multicast<bool>& OnConnect();

  // Starts the mediation with the SDK key; once it is up, the banner is created and one
  // interstitial and one rewarded video are loaded.
  void Initialization() override;
  void DisposeObject() override;

  void ShowInterstitial(std::function<void()> closeCallback);
  void ShowRewardedVideo(std::function<void(kSTATE)> callback);
  // The proof of the last paid reward, once: the reward request hands it to the backend.
  [[nodiscard]] std::string TakeRewardProof() { return std::exchange(m_RewardProof, {}); }
  void ShowBanner();
  void HideBanner();
  void SetHasUserConsent(bool consent);
  void SetDoNotSell(bool doNotSell);

  // Set by the user-data merge from the remove-ads item; hides the banner when set.
  void SetIgnoreAds(bool ignore);
  [[nodiscard]] bool IsAdsIgnore() const { return m_IsAdsIgnore; }
  [[nodiscard]] bool IsShowBanner() const { return m_IsShowBanner; }
  [[nodiscard]] bool IsSdkInitialized() const;

  void Update() override;

 private:
  engine::AdsSimulator& Sdk() const;
  void Subscribe();
  void OnInitialized();
  void FinishInterstitial();
  void FinishRewarded(kSTATE state);
  static void Busy(bool busy) { OnConnect().Invoke(busy); }
  [[nodiscard]] const std::string& InterstitialUnit() const;
  [[nodiscard]] const std::string& RewardedUnit() const;
  [[nodiscard]] const std::string& BannerUnit() const;

  std::function<void(kSTATE)> m_RewardedVideoCallback;
  std::function<void()> m_InterstitialCloseCallback;
  std::string m_RewardProof;
  bool m_IsAdsIgnore = false;
  bool m_IsShowBanner = false;
  float m_fInterstitialReload = -1;
  float m_fRewardedReload = -1;
  std::unique_ptr<engine::AdPresenter> m_Presenter;
};

}  // namespace Fablemint
