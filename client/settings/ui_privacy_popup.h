#pragma once
// UIPrivacyPopup: asks a first-time player's age and whether ads may be chosen for their
// interests, and keeps the answers in CONFIG_DATA (AGE, IS_PERSONAL_AD, IS_DO_NOT_SELL). A player
// of 15 or under never gets personalised ads and is never sold to, whatever the box says. The
// answers also go to the ad mediation at once.

#include <functional>
#include <string>
#include <string_view>

#include "client/core/vt_object.h"
#include "platform/ui/label.h"

class UIPrivacyPopup : public Vantor::VtLayer {
 public:
  static constexpr std::string_view kPREFAB = "Prefabs/UI/Popup/UIPrivacyPopup";
  static constexpr int kTEXT_NO_AGE = 671118;
  static constexpr int kMINOR_AGE = 15;

  struct Services {
    std::function<bool(const std::string& url)> openUrl;
    std::function<std::string()> currentLanguage;
    // The ad mediation's consent and do-not-sell flags.
    std::function<void(bool consent, bool doNotSell)> applyAdConsent;
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_LabelOfAge", &UIPrivacyPopup::m_LabelOfAge);
    t.Field("m_RootOfCheckPersonalAd", &UIPrivacyPopup::m_RootOfCheckPersonalAd);
    t.Field("m_RootOfActiveBtnContinue", &UIPrivacyPopup::m_RootOfActiveBtnContinue);
    t.Field("m_RootOfDeactiveBtnContinue", &UIPrivacyPopup::m_RootOfDeactiveBtnContinue);
    t.Handler("OnTouchAge", &UIPrivacyPopup::OnTouchAge);
    t.Handler("OnTouchPersonalAd", &UIPrivacyPopup::OnTouchPersonalAd);
    t.Handler("OnTouchTermOfService", &UIPrivacyPopup::OnTouchTermOfService);
    t.Handler("OnTouchPrivacyPolicy", &UIPrivacyPopup::OnTouchPrivacyPolicy);
    t.Handler("OnTouchContinue", &UIPrivacyPopup::OnTouchContinue);
  }

  static Services& DefaultServices();

  // The tick hidden and the continue button as the age field allows. The back key is taken and
  // ignored: the questions are answered before the game goes on.
  void Initialization() override;
  void OnEscapeEvent() override {}

  void OnTouchAge();
  void OnTouchPersonalAd();
  void OnTouchTermOfService() { OpenPolicy(); }
  void OnTouchPrivacyPolicy() { OpenPolicy(); }
  void OnTouchContinue();
  // The picker's answer.
  void UpdateAge(int age);

  // The age the field shows, or -1 when it shows none (not a number, or 0 and below).
  [[nodiscard]] int Age() const;
  [[nodiscard]] bool IsPersonalAdTicked() const { return m_IsPersonalAd; }
  [[nodiscard]] bool IsContinueEnabled() const {
    return m_RootOfActiveBtnContinue != nullptr && m_RootOfActiveBtnContinue->activeSelf();
  }

  Services m_Services = DefaultServices();

 private:
  void UpdateContinueButton();
  void OpenPolicy() const;

  engine::UILabel* m_LabelOfAge = nullptr;
  engine::SceneObject* m_RootOfCheckPersonalAd = nullptr;
  engine::SceneObject* m_RootOfActiveBtnContinue = nullptr;
  engine::SceneObject* m_RootOfDeactiveBtnContinue = nullptr;
  bool m_IsPersonalAd = false;
  int m_Age = -1;
  bool m_bClosing = false;
};
