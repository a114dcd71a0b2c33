/*
 * Collects an age and an ad choice, then stores and applies both in one step. The age label is the
 * single source for the age: the picker's answer is written into it by UpdateAge and parsed back
 * by Age, and m_Age drives which continue button shows. The tick box only flips m_IsPersonalAd.
 * Nothing reaches the configuration or the ad mediation until OnTouchContinue, which parses the
 * label once more, applies the age limit and closes the popup.
 */
#include "client/settings/ui_privacy_popup.h"

#include <charconv>

#include "client/bridges/app_lovin_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/core/game_manager.h"
#include "client/core/localization_settings.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/settings/policy_links.h"
#include "client/settings/ui_age_popup.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIPrivacyPopup, "UIPrivacyPopup")

using Vantor::GameManager;
using Vantor::kSOUND_EFFECT;
using Vantor::SoundManager;

UIPrivacyPopup::Services& UIPrivacyPopup::DefaultServices() {
  // One shared set, copied into m_Services when a popup is constructed, so a change made here
  // reaches only popups created afterwards.
  static Services services{[](const std::string& url) { return Vantor::OpenExternalUrl(url); },
                           [] { return Fablemint::LocalizationSettings::Instance().GetCurrentLanguageToString(); },
                           [](bool consent, bool doNotSell) {
                             auto& ads = Fablemint::AppLovinManager::Instance();
                             ads.SetHasUserConsent(consent);
                             ads.SetDoNotSell(doNotSell);
                           }};
  return services;
}

void UIPrivacyPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  AwaitsAnswer = true;
  m_IsPersonalAd = false;
  if (m_RootOfCheckPersonalAd != nullptr) m_RootOfCheckPersonalAd->SetActive(false);
  m_Age = Age();
  UpdateContinueButton();
}

int UIPrivacyPopup::Age() const {
  if (m_LabelOfAge == nullptr) return -1;
  const std::string& text = m_LabelOfAge->text();
  int age = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), age);
  // The whole text must be a positive number: "17" gives 17, while "17 years" stops at the space
  // and gives -1, as do an empty label and "0".
  if (error != std::errc() || end != text.data() + text.size() || age <= 0) return -1;
  return age;
}

void UIPrivacyPopup::UpdateContinueButton() {
  const bool set = m_Age > 0;
  if (m_RootOfActiveBtnContinue != nullptr) m_RootOfActiveBtnContinue->SetActive(set);
  if (m_RootOfDeactiveBtnContinue != nullptr) m_RootOfDeactiveBtnContinue->SetActive(!set);
}

void UIPrivacyPopup::OnTouchAge() {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Confirm);
  engine::Ref<UIPrivacyPopup> self(this);
  auto* picker = GameManager::Instance().Push<UIAgePopup>(Vantor::Constants::kPREFAB_UI_AGE_POPUP);
  if (picker == nullptr) return;
  picker->UpdateUI(
      [self](int age) {
        if (self) self->UpdateAge(age);
      },
      m_Age);
}

void UIPrivacyPopup::UpdateAge(int age) {
  if (m_LabelOfAge != nullptr) m_LabelOfAge->SetText(std::to_string(age));
  // Parsed back from the label instead of taken from the argument, so the button agrees with what
  // OnTouchContinue will read. Without a label the age stays -1 and continue stays off.
  m_Age = Age();
  UpdateContinueButton();
}

void UIPrivacyPopup::OnTouchPersonalAd() {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Confirm);
  m_IsPersonalAd = !m_IsPersonalAd;
  if (m_RootOfCheckPersonalAd != nullptr) m_RootOfCheckPersonalAd->SetActive(m_IsPersonalAd);
}

void UIPrivacyPopup::OpenPolicy() const {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Confirm);
  const std::string language = m_Services.currentLanguage ? m_Services.currentLanguage() : "";
  if (m_Services.openUrl) m_Services.openUrl(Vantor::PolicyLinks::PrivacyPolicy(language));
}

void UIPrivacyPopup::OnTouchContinue() {
  if (m_bClosing) return;
  m_Age = Age();
  if (m_Age <= 0) {
    SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Cancel);
    if (auto* toast = Vantor::PoolManager::Instance().Pop<Vantor::UIToast>()) toast->Show(kTEXT_NO_AGE, 0, true);
    return;
  }
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Confirm);
  auto& dm = Vantor::DataManager::Instance();
  // A copy is edited and handed back whole, so the other settings keep their values.
  Vantor::CONFIG_DATA config = dm.ConfigData();
  config.AGE = m_Age;
  config.IS_PERSONAL_AD = m_IsPersonalAd;
  config.IS_DO_NOT_SELL = !m_IsPersonalAd;
  // The limit is inclusive and overrides the box: at 15 with the box ticked, personal ads end up
  // false and do-not-sell true; at 16 the ticked choice stands.
  if (m_Age <= kMINOR_AGE) {
    config.IS_DO_NOT_SELL = true;
    config.IS_PERSONAL_AD = false;
  }
  dm.SetConfigData(config);
  if (m_Services.applyAdConsent) m_Services.applyAdConsent(config.IS_PERSONAL_AD, config.IS_DO_NOT_SELL);
  m_bClosing = true;
  GameManager::Instance().Pop<UIPrivacyPopup>();
}
