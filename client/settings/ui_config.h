#pragma once
// UIConfig: the settings screen opened from the top bar. Five switches (music, effects, voice,
// vibration, push) kept in CONFIG_DATA and applied the moment they change; the account actions
// (sign out, link a guest account, reset the main story); support (FAQ, a mail with the device
// details); and a privacy page (personalised ads, the do-not-sell request, policy and terms).
// Buttons that cannot act in the current state are drawn at half alpha and do nothing.

#include <functional>
#include <string>

#include "client/core/vt_object.h"
#include "client/data/config_data.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UIConfig : public Vantor::VtLayer {
 public:
  // Local texts.
  static constexpr int kTEXT_MAIL_ADDRESS = 40007;
  static constexpr int kTEXT_MAIL_SUBJECT = 40008;
  static constexpr int kTEXT_SIGN_OUT = 40020;
  static constexpr int kTEXT_FAQ_URL = 40042;
  static constexpr int kTEXT_RESET = 40043;
  static constexpr int kTEXT_MAIL_BODY_FIRST = 40066;  // to 40069
  static constexpr int kTEXT_PERSONAL_AD_OFF = 671111;
  static constexpr int kTEXT_PERSONAL_AD_ON = 671112;
  static constexpr int kTEXT_PERSONAL_AD_ASK = 671113;
  static constexpr int kTEXT_DO_NOT_SELL = 671117;
  static constexpr float kUSABLE = 1.0F;
  static constexpr float kUNUSABLE = 0.5F;

  // What the screen asks of the request channel, identity, ads and the story (tests stand in).
  struct Services {
    std::function<void()> signOut;
    std::function<void()> resetStory;
    std::function<void(bool on)> setPushable;
    // The ad mediation's user-consent flag.
    std::function<void(bool consent)> setAdConsent;
    std::function<bool(const std::string& url)> openUrl;
    std::function<bool()> isStoryPlaying;
    std::function<std::string()> accountUuid;
    std::function<std::string()> currentLanguage;
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_RootOfBGMSoundOn", &UIConfig::m_RootOfBGMSoundOn);
    t.Field("m_RootOfBGMSoundOff", &UIConfig::m_RootOfBGMSoundOff);
    t.Field("m_RootOfEffectSoundOn", &UIConfig::m_RootOfEffectSoundOn);
    t.Field("m_RootOfEffectSoundOff", &UIConfig::m_RootOfEffectSoundOff);
    t.Field("m_RootOfVibratorOn", &UIConfig::m_RootOfVibratorOn);
    t.Field("m_RootOfVibratorOff", &UIConfig::m_RootOfVibratorOff);
    t.Field("m_RootOfPushOn", &UIConfig::m_RootOfPushOn);
    t.Field("m_RootOfPushOff", &UIConfig::m_RootOfPushOff);
    t.Field("m_RootOfVoiceOn", &UIConfig::m_RootOfVoiceOn);
    t.Field("m_RootOfVoiceOff", &UIConfig::m_RootOfVoiceOff);
    t.Field("m_SpriteOfSignOut", &UIConfig::m_SpriteOfSignOut);
    t.Field("m_SpriteOfLink", &UIConfig::m_SpriteOfLink);
    t.Field("m_SpriteOfRestore", &UIConfig::m_SpriteOfRestore);
    t.Field("m_SpriteOfReset", &UIConfig::m_SpriteOfReset);
    t.Field("m_TransferAccountReward", &UIConfig::m_TransferAccountReward);
    t.Field("m_LabelOfAccountReward", &UIConfig::m_LabelOfAccountReward);
    t.Field("m_RootOfDefault", &UIConfig::m_RootOfDefault);
    t.Field("m_RootOfPrivacy", &UIConfig::m_RootOfPrivacy);
    t.Field("m_RootOfAOSPrivacy", &UIConfig::m_RootOfAOSPrivacy);
    t.Field("m_RootOfIOSPrivacy", &UIConfig::m_RootOfIOSPrivacy);
    t.Field("m_LabelOfPersonalAd", &UIConfig::m_LabelOfPersonalAd);
    t.Field("m_RootOfActivePersonalAd", &UIConfig::m_RootOfActivePersonalAd);
    t.Field("m_RootOfDeactivePersonalAd", &UIConfig::m_RootOfDeactivePersonalAd);
    t.Field("m_RootOfPersonalAdInfo", &UIConfig::m_RootOfPersonalAdInfo);
    t.Handler("OnBtnBGM", &UIConfig::OnBtnBGM);
    t.Handler("OnBtnEffect", &UIConfig::OnBtnEffect);
    t.Handler("OnBtnVibrate", &UIConfig::OnBtnVibrate);
    t.Handler("OnBtnPush", &UIConfig::OnBtnPush);
    t.Handler("OnBtnVoice", &UIConfig::OnBtnVoice);
    t.Handler("OnBtnSendMail", &UIConfig::OnBtnSendMail);
    t.Handler("OnBtnFAQ", &UIConfig::OnBtnFAQ);
    t.Handler("OnBtnSignOut", &UIConfig::OnBtnSignOut);
    t.Handler("OnBtnClose", &UIConfig::OnBtnClose);
    t.Handler("OnTouchTransfer", &UIConfig::OnTouchTransfer);
    t.Handler("OnTouchReset", &UIConfig::OnTouchReset);
    t.Handler("OnTouchRestore", &UIConfig::OnTouchRestore);
    t.Handler("OnTouchPrivacy", &UIConfig::OnTouchPrivacy);
    t.Handler("OnTouchDefault", &UIConfig::OnTouchDefault);
    t.Handler("OnTouchPersonalAd", &UIConfig::OnTouchPersonalAd);
    t.Handler("OnTouchPersonalAdInfo", &UIConfig::OnTouchPersonalAdInfo);
    t.Handler("OnTouchDoNotSell", &UIConfig::OnTouchDoNotSell);
    t.Handler("OnTouchToS", &UIConfig::OnTouchToS);
    t.Handler("OnTouchPrivacyPolicy", &UIConfig::OnTouchPrivacyPolicy);
  }

  // Every new settings screen starts with these; tests put stand-ins here before pushing one.
  static Services& DefaultServices();

  // Reads CONFIG_DATA and shows it (applying each switch without saving); takes the back key.
  void Initialization() override;
  void OnEscapeEvent() override;

  void OnBtnBGM();
  void OnBtnEffect();
  void OnBtnVibrate();
  void OnBtnPush();
  void OnBtnVoice();
  void OnBtnSendMail();
  void OnBtnFAQ();
  void OnBtnSignOut();
  void OnBtnClose() { OnEscapeEvent(); }
  void OnTouchTransfer();
  void OnTouchReset();
  // Purchases come back through the store on their own; the button is only drawn.
  void OnTouchRestore() {}
  void OnTouchPrivacy();
  void OnTouchDefault();
  void OnTouchPersonalAd();
  void OnTouchPersonalAdInfo();
  void OnTouchDoNotSell();
  void OnTouchToS() { OpenPolicy(); }
  void OnTouchPrivacyPolicy() { OpenPolicy(); }

  // No title on the stack, no story playing and the lobby showing.
  [[nodiscard]] bool IsResetAllowed() const;
  // The support mail's body: its four local texts joined by "<br>\n".
  [[nodiscard]] static std::string MailBody();

  Services m_Services = DefaultServices();

  [[nodiscard]] static bool IsShown(const engine::SceneObject* o) { return o != nullptr && o->activeSelf(); }
  [[nodiscard]] static float AlphaOf(const engine::UISprite* s) { return s != nullptr ? s->alpha() : 0.0F; }
  [[nodiscard]] float SignOutAlpha() const { return AlphaOf(m_SpriteOfSignOut); }
  [[nodiscard]] float LinkAlpha() const { return AlphaOf(m_SpriteOfLink); }
  [[nodiscard]] float RestoreAlpha() const { return AlphaOf(m_SpriteOfRestore); }
  [[nodiscard]] float ResetAlpha() const { return AlphaOf(m_SpriteOfReset); }
  [[nodiscard]] bool IsLinkRewardShown() const { return IsShown(m_TransferAccountReward); }
  [[nodiscard]] std::string LinkReward() const {
    return m_LabelOfAccountReward != nullptr ? m_LabelOfAccountReward->text() : "";
  }
  [[nodiscard]] bool IsPrivacyPageShown() const { return IsShown(m_RootOfPrivacy); }
  [[nodiscard]] bool IsPersonalAdShownOn() const { return IsShown(m_RootOfActivePersonalAd); }
  [[nodiscard]] bool IsPersonalAdInfoShown() const { return IsShown(m_RootOfPersonalAdInfo); }
  [[nodiscard]] std::string PersonalAdLabel() const {
    return m_LabelOfPersonalAd != nullptr ? m_LabelOfPersonalAd->text() : "";
  }

 private:
  enum class Switch { BGM, Effect, Vibrate, Push, Voice };
  // Flips the switch in CONFIG_DATA, applies it and saves the record.
  void Toggle(Switch which);
  // Shows the switch's marker and puts it into effect.
  void Apply(Switch which, bool on);
  static bool& Field(Vantor::CONFIG_DATA& config, Switch which);
  void ShowPersonalAd(bool on);
  void ApplyPersonalAd(bool on);
  void OpenPolicy() const;
  void Open(const std::string& url) const;
  [[nodiscard]] std::string Language() const;

  engine::SceneObject* m_RootOfBGMSoundOn = nullptr;
  engine::SceneObject* m_RootOfBGMSoundOff = nullptr;
  engine::SceneObject* m_RootOfEffectSoundOn = nullptr;
  engine::SceneObject* m_RootOfEffectSoundOff = nullptr;
  engine::SceneObject* m_RootOfVibratorOn = nullptr;
  engine::SceneObject* m_RootOfVibratorOff = nullptr;
  engine::SceneObject* m_RootOfPushOn = nullptr;
  engine::SceneObject* m_RootOfPushOff = nullptr;
  engine::SceneObject* m_RootOfVoiceOn = nullptr;
  engine::SceneObject* m_RootOfVoiceOff = nullptr;
  engine::UISprite* m_SpriteOfSignOut = nullptr;
  engine::UISprite* m_SpriteOfLink = nullptr;
  engine::UISprite* m_SpriteOfRestore = nullptr;
  engine::UISprite* m_SpriteOfReset = nullptr;
  engine::SceneObject* m_TransferAccountReward = nullptr;
  engine::UILabel* m_LabelOfAccountReward = nullptr;
  engine::SceneObject* m_RootOfDefault = nullptr;
  engine::SceneObject* m_RootOfPrivacy = nullptr;
  engine::SceneObject* m_RootOfAOSPrivacy = nullptr;
  engine::SceneObject* m_RootOfIOSPrivacy = nullptr;
  engine::UILabel* m_LabelOfPersonalAd = nullptr;
  engine::SceneObject* m_RootOfActivePersonalAd = nullptr;
  engine::SceneObject* m_RootOfDeactivePersonalAd = nullptr;
  engine::SceneObject* m_RootOfPersonalAdInfo = nullptr;
  bool m_IsPersonalAd = false;
};
