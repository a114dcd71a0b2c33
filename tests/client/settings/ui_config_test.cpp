/*
 * Drives the settings screen through its buttons and checks three places: the saved record, the
 * recorded service calls and what the screen then shows. Tests that concern saved state pop the
 * screen, run a frame and open a new one, since a new screen has to build its view from the record
 * alone. Questions go through the shared popup, which the tests answer with OnBtnYes or OnBtnNo
 * before looking at the calls. The record is set up with Config before the screen is opened.
 */
#include "client/settings/ui_config.h"

#include <gtest/gtest.h>

#include "client/core/sound_manager.h"
#include "client/core/util_manager.h"
#include "client/net/ui_transfer_account.h"
#include "client/settings/policy_links.h"
#include "tests/client/settings/settings_fixture.h"

namespace Vantor::testing {
namespace {

using UIConfigTest = SettingsTest;

// Each switch flips its field, saves it, shows its marker and takes effect at once; a new screen
// shows what was saved.
TEST_F(UIConfigTest, EachSwitchIsSavedAppliedAndShownAgainOnReopening) {
  // A pointer to member lets one loop body read a different field for each switch, and inEffect is
  // a function because it has to be asked again after each tap.
  struct Case {
    const char* row;
    bool CONFIG_DATA::*field;
    std::function<bool()> inEffect;
  };
  auto& sound = SoundManager::Instance();
  // The Push check looks at the last value sent and is false when nothing was sent. The tap that
  // turns it on therefore needs a real call with true to pass.
  const Case cases[] = {
      {"BGM", &CONFIG_DATA::BGM_SOUND, [&] { return sound.GetBGMVolume() > 0; }},
      {"Effect", &CONFIG_DATA::EFFECT_SOUND, [&] { return sound.GetEffectVolume() > 0; }},
      {"Voice", &CONFIG_DATA::VOICE, [&] { return sound.GetVoiceVolume() > 0; }},
      {"Vibrate", &CONFIG_DATA::VIBRATE, [] { return UtilManager::Instance().m_bVibrate; }},
      {"Push", &CONFIG_DATA::PUSH, [this] { return !pushes.empty() && pushes.back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_NE(OpenConfig(), nullptr);
    const std::string row = std::string("Window/Default/") + c.row + "/Switch";
    // Each switch has to start on: the loop relies on these fields being true in the fresh record,
    // and its second tap turns the switch on again.
    EXPECT_TRUE(Shown(row + "/On"));
    Tap(row);
    EXPECT_FALSE(dm().ConfigData().*c.field);
    EXPECT_FALSE(c.inEffect());
    EXPECT_TRUE(Shown(row + "/Off"));
    EXPECT_FALSE(Shown(row + "/On"));
    // The pop and the frame make sure that the next OpenConfig builds a new screen, so the Off
    // marker can only come from the saved record.
    gm().Pop<UIConfig>();
    Frames(1);
    ASSERT_NE(OpenConfig(), nullptr);
    EXPECT_TRUE(Shown(row + "/Off"));
    Tap(row);
    EXPECT_TRUE(dm().ConfigData().*c.field);
    EXPECT_TRUE(c.inEffect());
    gm().Pop<UIConfig>();
    Frames(1);
  }
  // The other fields of the record are left as they were.
  Config([](CONFIG_DATA& c) { c.AGE = 33; });
  ASSERT_NE(OpenConfig(), nullptr);
  Tap("Window/Default/BGM/Switch");
  // The age was stored outside the screen. It survives only if the tap changes one field of the
  // current record instead of writing back a record with defaults.
  EXPECT_EQ(dm().ConfigData().AGE, 33);
}

TEST_F(UIConfigTest, TheAccountButtonsFollowTheLoginType) {
  // The amount that the guest case expects as the text "20" on the link button.
  dm().m_ListOfValueData.push_back({Constants::kIVALUE_CONNECT_ACCOUNT_REWARD, 20});
  struct Case {
    kLOGIN_TYPE type;
    float signOut, link;
    bool reward;
  };
  // An alpha of 0.5 means greyed out. With no login both buttons are grey, a guest can use both
  // and is shown the reward, and a Google account can sign out but can no longer link.
  for (const Case& c : {Case{kLOGIN_TYPE::None, 0.5F, 0.5F, false}, Case{kLOGIN_TYPE::Guest, 1, 1, true},
                        Case{kLOGIN_TYPE::Google, 1, 0.5F, false}}) {
    SCOPED_TRACE(EnumName(c.type));
    Config([&](CONFIG_DATA& d) { d.LOGIN_TYPE = c.type; });
    UIConfig* config = OpenConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->SignOutAlpha(), c.signOut);
    EXPECT_FLOAT_EQ(config->LinkAlpha(), c.link);
    EXPECT_FLOAT_EQ(config->RestoreAlpha(), 0.5F);
    EXPECT_EQ(config->IsLinkRewardShown(), c.reward);
    if (c.reward) {
      EXPECT_EQ(config->LinkReward(), "20");
    }
    // Link opens the account-link screen for a guest only; sign out asks first, for an account only.
    Tap("Window/Default/Link");
    EXPECT_EQ(gm().HasKey<UITransferAccount>(), c.type == kLOGIN_TYPE::Guest);
    // Runs in all three cases although only the guest tap opened the screen, so that nothing lies
    // over the settings when sign out is tapped.
    gm().Pop<UITransferAccount>();
    Tap("Window/Default/SignOut");
    EXPECT_EQ(popup_->gameObject().activeSelf(), c.type != kLOGIN_TYPE::None);
    if (c.type != kLOGIN_TYPE::None) {
      EXPECT_EQ(popup_->Message(), TextManager::Instance().GetText(UIConfig::kTEXT_SIGN_OUT));
      popup_->OnBtnYes();
      Frames(1);
      EXPECT_EQ(calls.back(), "signOut");
    }
    // Emptied for each case, so that the last call can only come from the sign out of the case
    // being run.
    calls.clear();
    gm().Pop<UIConfig>();
    Frames(1);
  }
}

// Goes through three states: no lobby, a lobby with a story playing, and a lobby alone. Only the
// last shows the button at full alpha and lets the tap raise the question.
TEST_F(UIConfigTest, ResetIsOfferedOnlyFromTheLobbyOutsideAStory) {
  // Without the lobby (from a story's options, say) it is greyed and does nothing.
  UIConfig* config = OpenConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_FLOAT_EQ(config->ResetAlpha(), 0.5F);
  Tap("Window/Default/Reset");
  EXPECT_FALSE(popup_->gameObject().activeSelf());
  gm().Pop<UIConfig>();
  Frames(1);

  OpenLobby();
  storyPlaying = true;
  // The screen is opened anew after each change of state, and its alpha is read from that new
  // screen.
  config = OpenConfig();
  EXPECT_FLOAT_EQ(config->ResetAlpha(), 0.5F);
  Tap("Window/Default/Reset");
  EXPECT_FALSE(popup_->gameObject().activeSelf());
  gm().Pop<UIConfig>();
  Frames(1);

  storyPlaying = false;
  config = OpenConfig();
  EXPECT_FLOAT_EQ(config->ResetAlpha(), 1.0F);
  Tap("Window/Default/Reset");
  ASSERT_TRUE(popup_->gameObject().activeSelf());
  EXPECT_EQ(popup_->Message(), TextManager::Instance().GetText(UIConfig::kTEXT_RESET));
  // Answering no must leave the calls empty. The later comparison with the whole vector then shows
  // that two questions and one yes gave exactly one reset.
  popup_->OnBtnNo();
  Frames(1);
  EXPECT_TRUE(calls.empty());
  Tap("Window/Default/Reset");
  popup_->OnBtnYes();
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"reset"});
}

TEST_F(UIConfigTest, PersonalAdsAskBeforeTurningOnAndNotBeforeTurningOff) {
  // The switch has to start off, because only turning it on raises the question.
  Config([](CONFIG_DATA& c) { c.IS_PERSONAL_AD = false; });
  UIConfig* config = OpenConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->IsPrivacyPageShown());
  Tap("Window/Default/Privacy");
  EXPECT_TRUE(config->IsPrivacyPageShown());
  EXPECT_FALSE(config->IsPersonalAdShownOn());
  EXPECT_EQ(config->PersonalAdLabel(), TextManager::Instance().GetText(UIConfig::kTEXT_PERSONAL_AD_OFF));

  Tap("Window/Privacy/AOS/PersonalAd/Switch");
  ASSERT_TRUE(popup_->gameObject().activeSelf());
  EXPECT_EQ(popup_->Message(), TextManager::Instance().GetText(UIConfig::kTEXT_PERSONAL_AD_ASK));
  popup_->OnBtnNo();
  Frames(1);
  // A refused question must change neither the record nor the consent service. The switch is
  // tapped again afterwards on the same screen to take the yes branch.
  EXPECT_FALSE(dm().ConfigData().IS_PERSONAL_AD);
  EXPECT_TRUE(calls.empty());
  Tap("Window/Privacy/AOS/PersonalAd/Switch");
  popup_->OnBtnYes();
  Frames(1);
  EXPECT_TRUE(dm().ConfigData().IS_PERSONAL_AD);
  EXPECT_TRUE(config->IsPersonalAdShownOn());
  EXPECT_EQ(config->PersonalAdLabel(), TextManager::Instance().GetText(UIConfig::kTEXT_PERSONAL_AD_ON));
  // Compares the whole list, so a consent call made by the refused question or a repeated one
  // would fail here.
  EXPECT_EQ(calls, std::vector<std::string>{"consent on"});

  // Off at once, without a question; a new screen shows it off and on the default page.
  Tap("Window/Privacy/AOS/PersonalAd/Switch");
  EXPECT_FALSE(popup_->gameObject().activeSelf());
  EXPECT_FALSE(dm().ConfigData().IS_PERSONAL_AD);
  EXPECT_EQ(calls.back(), "consent off");
  gm().Pop<UIConfig>();
  Frames(1);
  config = OpenConfig();
  // The open page is not remembered between screens, while the switch state is, as it comes from
  // the record.
  EXPECT_FALSE(config->IsPrivacyPageShown());
  EXPECT_FALSE(config->IsPersonalAdShownOn());
  EXPECT_FALSE(config->IsPersonalAdInfoShown());
  Tap("Window/Privacy/AOS/PersonalAd/Info");
  EXPECT_TRUE(config->IsPersonalAdInfoShown());
}

// The taps go straight to buttons of the privacy page without opening it first, which Tap allows.
TEST_F(UIConfigTest, PolicyPagesFollowTheLanguage) {
  ASSERT_NE(OpenConfig(), nullptr);
  Tap("Window/Privacy/ToS");
  Tap("Window/Privacy/Policy");
  Tap("Window/Privacy/AOS/DoNotSell");
  // The do-not-sell link opens only after a yes, while the two links before it open at once.
  popup_->OnBtnYes();
  Frames(1);
  // The screen stays open across the change, so the language has to be asked for at each tap and
  // not kept from the opening.
  language = "Korean";
  Tap("Window/Privacy/Policy");
  Tap("Window/Privacy/AOS/DoNotSell");
  popup_->OnBtnYes();
  Frames(1);
  const std::string policy(PolicyLinks::kPRIVACY_URL);
  const std::string ccpa(PolicyLinks::kCCPA_URL);
  // In tap order: the terms and the policy both open the privacy address with "-en", and
  // do-not-sell opens the other address with "en". In Korean the policy address has no suffix and
  // do-not-sell ends in "kr".
  EXPECT_EQ(opened, (std::vector<std::string>{policy + "-en", policy + "-en", ccpa + "en", policy, ccpa + "kr"}));
}

TEST_F(UIConfigTest, TheSupportMailCarriesTheAccountAndLoginType) {
  Config([](CONFIG_DATA& c) {
    c.LOGIN_TYPE = kLOGIN_TYPE::Guest;
    c.BUNDLE_VERSION = 7;
  });
  std::string url;
  // Catches the finished address instead of handing it to the platform, and returns true to report
  // that it was opened.
  UtilManager::Instance().SetOpener([&](const std::string& u, std::string&) {
    url = u;
    return true;
  });
  ASSERT_NE(OpenConfig(), nullptr);
  Tap("Window/Default/Mail");
  const std::string body = UIConfig::MailBody();
  EXPECT_EQ(body, TextManager::Instance().GetText(40066) + "<br>\n" + TextManager::Instance().GetText(40067) +
                      "<br>\n" + TextManager::Instance().GetText(40068) + "<br>\n" +
                      TextManager::Instance().GetText(40069));
  // Rebuilds the expected text from the same parts the screen should use: the account id from the
  // recorder service, the login type by name and the bundle version 7 set above.
  const std::string text = UtilManager::MailText(body, "uid-42", "Guest", 7);
  EXPECT_NE(text.find("<br>\nLOGIN : Guest<br>\n"), std::string::npos);
  EXPECT_NE(text.find("<br>\nID : uid-42"), std::string::npos);
  // The subject and the body are escaped separately before they are joined, so that characters
  // such as '&' or line breaks in the text cannot split the query.
  EXPECT_EQ(url, "mailto:" + TextManager::Instance().GetText(40007) +
                     "?subject=" + UtilManager::EscapeURL(TextManager::Instance().GetText(40008)) +
                     "&body=" + UtilManager::EscapeURL(text));
  // In a mailto address a '+' is a literal plus and not a space, so spaces have to be
  // percent-encoded.
  EXPECT_EQ(url.find('+'), std::string::npos);
  EXPECT_EQ(url.find(' '), std::string::npos);
}

TEST_F(UIConfigTest, TheBackKeyAndCloseLeave) {
  ASSERT_NE(OpenConfig(), nullptr);
  // PressBack needs a frame before the result can be checked, while Tap already runs one itself.
  PressBack();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIConfig>());
  ASSERT_NE(OpenConfig(), nullptr);
  Tap("Window/Header/Close");
  EXPECT_FALSE(gm().HasKey<UIConfig>());
}

}  // namespace
}  // namespace Vantor::testing
