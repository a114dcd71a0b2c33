/*
 * Shows the stored CONFIG_DATA as switches, buttons and a privacy page, and turns touches into
 * changes of that record or into calls on other systems. Initialization draws the whole state
 * once; after that Toggle and ApplyPersonalAd are the two places that save, each by reading the
 * record afresh, changing one field and writing it back. Sign-out, story reset, push, ad consent,
 * links and language go through m_Services, where an empty function is skipped. Questions asked
 * through AskYesNo hold an engine::Ref to the screen and act only if it still exists when the
 * answer comes.
 */
#include "client/settings/ui_config.h"

#include "client/bridges/app_lovin_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/core/enum_names.h"
#include "client/core/game_manager.h"
#include "client/core/localization_settings.h"
#include "client/core/sound_manager.h"
#include "client/core/text_manager.h"
#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/firebase_manager.h"
#include "client/net/network_manager.h"
#include "client/net/ui_title.h"
#include "client/net/ui_transfer_account.h"
#include "client/screens/hub/ui_lobby.h"
#include "client/settings/ask_popup.h"
#include "client/settings/policy_links.h"
#include "client/story/script_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIConfig, "UIConfig")

using Vantor::CONFIG_DATA;
using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;

namespace {

// Shows exactly one marker of a pair; either may be missing from the prefab.
void Mark(engine::SceneObject* on, engine::SceneObject* off, bool value) {
  if (on != nullptr) on->SetActive(value);
  if (off != nullptr) off->SetActive(!value);
}

void SetUsable(engine::UISprite* sprite, bool usable) {
  if (sprite != nullptr) sprite->SetAlpha(usable ? UIConfig::kUSABLE : UIConfig::kUNUSABLE);
}

}  // namespace

// Built on the first call and shared from then on. Each screen copies it into m_Services when
// constructed, so a change made here reaches screens created later, not one already open.
UIConfig::Services& UIConfig::DefaultServices() {
  static Services services = [] {
    Services s;
    s.signOut = [] { Vantor::NetworkManager::Instance().SignOut(); };
    s.resetStory = [] { Vantor::NetworkManager::Instance().ReqReset(); };
    s.setPushable = [](bool on) { Vantor::FirebaseManager::Instance().SetPushable(on); };
    s.setAdConsent = [](bool consent) { Fablemint::AppLovinManager::Instance().SetHasUserConsent(consent); };
    s.openUrl = [](const std::string& url) { return Vantor::OpenExternalUrl(url); };
    s.isStoryPlaying = [] {
      // No director at all counts as no story playing.
      const auto* director = Vantor::ScriptManager::Existing();
      return director != nullptr && director->IsPlay();
    };
    s.accountUuid = [] { return Vantor::FirebaseManager::Instance().GetUUID(); };
    s.currentLanguage = [] { return Fablemint::LocalizationSettings::Instance().GetCurrentLanguageToString(); };
    return s;
  }();
  return services;
}

void UIConfig::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  const CONFIG_DATA config = DataManager::Instance().ConfigData();
  // Field needs a record it can refer into for writing, so the switches read from this second
  // copy. Nothing is saved here, but Apply does set the volumes, vibration and push to the stored
  // values each time the screen opens.
  CONFIG_DATA shown = config;
  for (const Switch s : {Switch::BGM, Switch::Effect, Switch::Vibrate, Switch::Push, Switch::Voice}) {
    Apply(s, Field(shown, s));
  }

  // With no login both sign-out and link are at half alpha; a guest has both at full; any other
  // login has sign-out at full and link at half.
  SetUsable(m_SpriteOfSignOut, config.LOGIN_TYPE != Vantor::kLOGIN_TYPE::None);
  const bool guest = config.LOGIN_TYPE == Vantor::kLOGIN_TYPE::Guest;
  SetUsable(m_SpriteOfLink, guest);
  if (m_TransferAccountReward != nullptr) m_TransferAccountReward->SetActive(guest);
  if (guest && m_LabelOfAccountReward != nullptr) {
    m_LabelOfAccountReward->SetText(
        std::to_string(DataManager::Instance().GetValue(Constants::kIVALUE_CONNECT_ACCOUNT_REWARD)));
  }
  // Drawn at half alpha in every state, as its handler does nothing.
  SetUsable(m_SpriteOfRestore, false);
  // This is the state at opening only; OnTouchReset asks again when touched.
  SetUsable(m_SpriteOfReset, IsResetAllowed());

  if (m_RootOfPersonalAdInfo != nullptr) m_RootOfPersonalAdInfo->SetActive(false);
  m_IsPersonalAd = config.IS_PERSONAL_AD;
  ShowPersonalAd(m_IsPersonalAd);
  if (m_RootOfAOSPrivacy != nullptr) m_RootOfAOSPrivacy->SetActive(true);
  if (m_RootOfIOSPrivacy != nullptr) m_RootOfIOSPrivacy->SetActive(false);
  // Starts on the default page, whichever page the prefab was saved with.
  OnTouchDefault();
}

void UIConfig::OnEscapeEvent() { GameManager::Instance().Pop<UIConfig>(); }

// ---- switches ----

bool& UIConfig::Field(CONFIG_DATA& config, Switch which) {
  // Voice leaves the switch and is served by the last return, so every path yields a reference
  // into the caller's record. The reference is valid only as long as that record is.
  switch (which) {
    case Switch::BGM:
      return config.BGM_SOUND;
    case Switch::Effect:
      return config.EFFECT_SOUND;
    case Switch::Vibrate:
      return config.VIBRATE;
    case Switch::Push:
      return config.PUSH;
    case Switch::Voice:
      break;
  }
  return config.VOICE;
}

void UIConfig::Toggle(Switch which) {
  auto& dm = DataManager::Instance();
  CONFIG_DATA config = dm.ConfigData();
  // A reference into the local copy: flipping it changes the record that is saved below. If music
  // was on, BGM_SOUND becomes false, Apply shows the off marker and sets the volume to 0, and the
  // whole record is then stored.
  bool& value = Field(config, which);
  value = !value;
  Apply(which, value);
  dm.SetConfigData(config);
}

// Used both for drawing the stored state and for a change by touch, so it must not save. The three
// sounds are muted by volume, 1 for on and 0 for off.
void UIConfig::Apply(Switch which, bool on) {
  auto& sound = Vantor::SoundManager::Instance();
  const float volume = on ? 1.0F : 0.0F;
  switch (which) {
    case Switch::BGM:
      Mark(m_RootOfBGMSoundOn, m_RootOfBGMSoundOff, on);
      sound.SetBGMVolume(volume);
      break;
    case Switch::Effect:
      Mark(m_RootOfEffectSoundOn, m_RootOfEffectSoundOff, on);
      sound.SetEffectVolume(volume);
      break;
    case Switch::Voice:
      Mark(m_RootOfVoiceOn, m_RootOfVoiceOff, on);
      sound.SetVoiceVolume(volume);
      break;
    case Switch::Vibrate:
      Mark(m_RootOfVibratorOn, m_RootOfVibratorOff, on);
      Vantor::UtilManager::Instance().m_bVibrate = on;
      break;
    case Switch::Push:
      Mark(m_RootOfPushOn, m_RootOfPushOff, on);
      if (m_Services.setPushable) m_Services.setPushable(on);
      break;
  }
}

void UIConfig::OnBtnBGM() { Toggle(Switch::BGM); }
void UIConfig::OnBtnEffect() { Toggle(Switch::Effect); }
void UIConfig::OnBtnVibrate() { Toggle(Switch::Vibrate); }
void UIConfig::OnBtnPush() { Toggle(Switch::Push); }
void UIConfig::OnBtnVoice() { Toggle(Switch::Voice); }

// ---- support ----

std::string UIConfig::MailBody() {
  const auto& texts = Vantor::TextManager::Instance();
  std::string body;
  for (int code = kTEXT_MAIL_BODY_FIRST; code < kTEXT_MAIL_BODY_FIRST + 4; ++code) {
    // The separator goes before every text but the first, so codes 40066 to 40069 give four texts
    // with three separators and none at the end.
    if (code != kTEXT_MAIL_BODY_FIRST) body += "<br>\n";
    body += texts.GetText(code);
  }
  return body;
}

void UIConfig::OnBtnSendMail() {
  const auto& texts = Vantor::TextManager::Instance();
  const CONFIG_DATA config = DataManager::Instance().ConfigData();
  // The account id is left empty when no service supplies one; the login type goes in as its enum
  // name.
  Vantor::UtilManager::Instance().SendToMail(
      texts.GetText(kTEXT_MAIL_ADDRESS), texts.GetText(kTEXT_MAIL_SUBJECT), MailBody(),
      m_Services.accountUuid ? m_Services.accountUuid() : std::string(),
      std::string(Vantor::EnumName(config.LOGIN_TYPE)), config.BUNDLE_VERSION);
}

void UIConfig::OnBtnFAQ() { Open(Vantor::TextManager::Instance().GetText(kTEXT_FAQ_URL)); }

// ---- account ----

void UIConfig::OnBtnSignOut() {
  // The half alpha is only a look and does not stop touches, so the handler repeats the test that
  // chose it.
  if (DataManager::Instance().ConfigData().LOGIN_TYPE == Vantor::kLOGIN_TYPE::None) return;
  engine::Ref<UIConfig> self(this);
  Vantor::AskYesNo(kTEXT_SIGN_OUT, [self] {
    if (self && self->m_Services.signOut) self->m_Services.signOut();
  });
}

void UIConfig::OnTouchTransfer() {
  // Linking is for guests alone: without a login, or with a full account, the touch is ignored.
  if (DataManager::Instance().ConfigData().LOGIN_TYPE != Vantor::kLOGIN_TYPE::Guest) return;
  GameManager::Instance().Push<UITransferAccount>(Constants::kPREFAB_UI_CONFIG_TRANSFER_ACCOUNT);
}

bool UIConfig::IsResetAllowed() const {
  const auto& gm = GameManager::Instance();
  if (gm.HasKey<UITitle>()) return false;
  // Without the service the story counts as not playing, and the lobby test below decides.
  if (m_Services.isStoryPlaying && m_Services.isStoryPlaying()) return false;
  return gm.IsActive<UILobby>();
}

void UIConfig::OnTouchReset() {
  // The title, story or lobby may have changed since the button was drawn, so the alpha cannot be
  // relied on.
  if (!IsResetAllowed()) return;
  engine::Ref<UIConfig> self(this);
  Vantor::AskYesNo(kTEXT_RESET, [self] {
    if (self && self->m_Services.resetStory) self->m_Services.resetStory();
  });
}

// ---- privacy ----

void UIConfig::OnTouchPrivacy() {
  if (m_RootOfDefault != nullptr) m_RootOfDefault->SetActive(false);
  if (m_RootOfPrivacy != nullptr) m_RootOfPrivacy->SetActive(true);
}

// The counterpart of OnTouchPrivacy: each sets both roots, so the two pages are not shown
// together.
void UIConfig::OnTouchDefault() {
  if (m_RootOfDefault != nullptr) m_RootOfDefault->SetActive(true);
  if (m_RootOfPrivacy != nullptr) m_RootOfPrivacy->SetActive(false);
}

// Changes the display only, which lets Initialization use it without sending consent or saving;
// ApplyPersonalAd does those.
void UIConfig::ShowPersonalAd(bool on) {
  Mark(m_RootOfActivePersonalAd, m_RootOfDeactivePersonalAd, on);
  if (m_LabelOfPersonalAd != nullptr) {
    m_LabelOfPersonalAd->SetText(Vantor::TextManager::Instance().GetText(on ? kTEXT_PERSONAL_AD_ON
                                                                            : kTEXT_PERSONAL_AD_OFF));
  }
}

// Keeps four places in step: the member that the next touch reads, the display, the ad consent
// flag and the stored record.
void UIConfig::ApplyPersonalAd(bool on) {
  m_IsPersonalAd = on;
  ShowPersonalAd(on);
  if (m_Services.setAdConsent) m_Services.setAdConsent(on);
  auto& dm = DataManager::Instance();
  CONFIG_DATA config = dm.ConfigData();
  config.IS_PERSONAL_AD = on;
  dm.SetConfigData(config);
}

// Turning personalised ads off takes effect at once; turning them on needs a yes first, and until
// then nothing changes.
void UIConfig::OnTouchPersonalAd() {
  if (m_IsPersonalAd) {
    ApplyPersonalAd(false);
    return;
  }
  engine::Ref<UIConfig> self(this);
  Vantor::AskYesNo(kTEXT_PERSONAL_AD_ASK, [self] {
    if (self) self->ApplyPersonalAd(true);
  });
}

void UIConfig::OnTouchPersonalAdInfo() {
  if (m_RootOfPersonalAdInfo != nullptr) m_RootOfPersonalAdInfo->SetActive(!m_RootOfPersonalAdInfo->activeSelf());
}

void UIConfig::OnTouchDoNotSell() {
  engine::Ref<UIConfig> self(this);
  Vantor::AskYesNo(kTEXT_DO_NOT_SELL, [self] {
    // The language is read when the answer comes, not when the question is put.
    if (self) self->Open(Vantor::PolicyLinks::DoNotSell(self->Language()));
  });
}

void UIConfig::OpenPolicy() const { Open(Vantor::PolicyLinks::PrivacyPolicy(Language())); }

// The result of openUrl is dropped, so a link that fails to open shows nothing here.
void UIConfig::Open(const std::string& url) const {
  if (m_Services.openUrl) m_Services.openUrl(url);
}

std::string UIConfig::Language() const { return m_Services.currentLanguage ? m_Services.currentLanguage() : ""; }
