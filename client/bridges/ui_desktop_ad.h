#pragma once
// The desktop's ad screens, layers of our own: a full-screen ad with its countdown and a close
// button (closing before the end skips it: a rewarded video then pays nothing), and a bottom
// banner. DesktopAdPresenter puts them up for the ad simulator.

#include <functional>
#include <string>

#include "client/core/vt_object.h"
#include "platform/services/ads_simulator.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIDesktopAd : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfTitle", &UIDesktopAd::m_LabelOfTitle);
    t.Field("m_LabelOfCountdown", &UIDesktopAd::m_LabelOfCountdown);
    t.Field("m_LabelOfClose", &UIDesktopAd::m_LabelOfClose);
    t.Handler("OnBtnClose", &UIDesktopAd::OnBtnClose);
  }

  void Initialization() override;
  void DisposeObject() override;
  // The back key closes the ad as its button does.
  void OnEscapeEvent() override { OnBtnClose(); }

  void Play(const engine::AdPresentation& ad, std::function<void(engine::AdOutcome)> done);
  // Completed once the countdown has run out, skipped before.
  void OnBtnClose();

  [[nodiscard]] float Remaining() const { return m_fRemaining; }
  [[nodiscard]] std::string CountdownText() const {
    return m_LabelOfCountdown ? m_LabelOfCountdown->text() : "";
  }
  void Update() override;

 private:
  void Refresh();

  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfCountdown = nullptr;
  engine::UILabel* m_LabelOfClose = nullptr;
  engine::AdFormat m_Format = engine::AdFormat::Interstitial;
  float m_fRemaining = 0;
  std::function<void(engine::AdOutcome)> m_Done;
};

class UIDesktopBanner : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
  }
  void Initialization() override;
};

class DesktopAdPresenter : public engine::AdPresenter {
 public:
  static constexpr const char* kPREFAB_AD = "Prefabs/UI/Ads/UIDesktopAd";
  static constexpr const char* kPREFAB_BANNER = "Prefabs/UI/Ads/UIDesktopBanner";

  void Present(const engine::AdPresentation& ad, std::function<void(engine::AdOutcome)> done) override;
  void SetBannerVisible(const std::string& unit, bool visible) override;
};

}  // namespace Vantor
