/*
 * Runs the game's own composition over the hub fixture and checks that the hooks, start-up steps
 * and progress sources it registers are in place and do their work. SetUp composes the game for
 * each test, and TearDown puts back or clears the process-wide state, so that it does not leak
 * into the next test. The later tests act on one layer, such as a network hook or a data merge,
 * and look for the effect in another, such as a facade or a screen.
 */
#include "client/app/composition.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/bridges/achievement_manager.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_twitter.h"
#include "client/core/not_available.h"
#include "client/core/progress_sources.h"
#include "client/core/startup_steps.h"
#include "client/economy/ui_shop.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "client/screens/hub/ui_lobby_chracter.h"
#include "client/story/story_screens.h"
#include "platform/services/social_simulator.h"
#include "tests/client/screens/hub/hub_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace Vantor::testing {
namespace {

// The shipped composition over the hub fixture's lobby.
class CompositionTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Copied before ComposeGame binds its own, so TearDown can put the title hooks back as they
    // were.
    title_ = GetTitleHooks();
    veridane::ComposeGame();
    // The providers' sign-in dialog picks one test account at once.
    engine::SetSocialAccountPicker(
        [](const std::string&, std::function<void(std::optional<engine::SocialAccount>)> done) {
          done(engine::SocialAccount{"user-1", "Tester", "token-1", "secret-1"});
        });
    // Gives cloth 6012 the character code 1, the index NightTest expects the lobby to show by day.
    dm().m_ListOfClothesData = {{.INDEX = 6012, .CHAR_CODE = 1, .SLOT = 2}};
  }
  void TearDown() override {
    engine::SetSocialAccountPicker(nullptr);
    GetTitleHooks() = title_;
    StoryScreens::GetHooks() = {};
    StartupSteps::Clear();
    ProgressSources::Clear();
    HubTest::TearDown();
  }
  static UILobbyChracter* Character() { return GameManager::Instance().GetObject<UILobbyChracter>(); }

  TitleHooks title_;
};

TEST_F(CompositionTest, EveryHookOfEveryLayerIsBound) {
  const auto hooks = veridane::Hooks();
  // A floor on the count, so an empty or much shortened list cannot pass the loop below unnoticed.
  EXPECT_GT(hooks.size(), 60U);
  for (const auto& hook : hooks) {
    EXPECT_TRUE(hook.bound || hook.optional) << hook.name << " is not bound";
  }
}

TEST_F(CompositionTest, StartUpStepsComeInTheirOrder) {
  for (const kSTARTUP phase : {kSTARTUP::LoadConfig, kSTARTUP::AndroidInit, kSTARTUP::CreatePools,
                               kSTARTUP::FacebookInit, kSTARTUP::AdvertisingId, kSTARTUP::ServicesInit,
                               kSTARTUP::ShowTitle, kSTARTUP::CrossPromotion, kSTARTUP::StaticTables}) {
    // Has only shows that a phase has a step; the order is checked below for ServicesInit, where
    // four owners share one phase.
    EXPECT_TRUE(StartupSteps::Has(phase)) << EnumName(phase);
  }
  // The backend, then the social services, then the offerwalls.
  EXPECT_EQ(StartupSteps::Owners(kSTARTUP::ServicesInit),
            (std::vector<std::string>{"FirebaseManager", "VtTwitter", "TapjoyManager", "IronSourceManager"}));
  // The wait indicator follows the identity service too.
  const auto sources = ProgressSources::Names();
  // Looked up by name and not compared as a whole list, so other sources may be registered beside
  // it.
  EXPECT_NE(std::find(sources.begin(), sources.end(), "FirebaseManager"), sources.end());
}

TEST_F(CompositionTest, TheRequestChannelsHooksReachTheFacades) {
  const NetworkHooks& hooks = NetworkManager::Instance().Hooks();
  auto& services = BridgeServices::Instance();
  services.Achievements().SetSignedInAccount("player-1");
  // One name paired with one id, so the list that arrives in the next frame holds exactly one
  // entry.
  AchievementManager::Instance().Initialization({"CorrectResult"}, {"id-correct"});
  Frames(1);
  hooks.reportAchievement(kACHIEVEMENT::CorrectResult);
  Frames(1);
  ASSERT_EQ(AchievementManager::Instance().List().size(), 1U);
  EXPECT_TRUE(AchievementManager::Instance().List()[0].COMPLETE);

  VtTwitter::Instance().Authenticate([](bool) {});
  Fablemint::VtFacebook::Instance().Initialization("1", "app", "");
  Frames(1);
  Fablemint::VtFacebook::Instance().Authenticate(Fablemint::VtFacebook::BoolCallback([](bool) {}));
  Frames(1);
  ASSERT_TRUE(VtTwitter::Instance().GetSession().has_value());
  ASSERT_TRUE(Fablemint::VtFacebook::Instance().HasToken());
  // Each type ends a session of its own; Google's is the achievements account, as the last check
  // shows.
  for (const kLOGIN_TYPE type : {kLOGIN_TYPE::Twitter, kLOGIN_TYPE::Facebook, kLOGIN_TYPE::Google}) {
    hooks.providerSignOut(type);
  }
  EXPECT_FALSE(VtTwitter::Instance().GetSession().has_value());
  EXPECT_FALSE(Fablemint::VtFacebook::Instance().HasToken());
  EXPECT_FALSE(services.Achievements().IsSignedIn());
}

TEST_F(CompositionTest, TheMailMarkAppearsWhenAMergeAddsMail) {
  ASSERT_TRUE(User(R"({"ROUND": {"MAIN_INDEX": 3}})"));
  UILobby* lobby = gm().Push<UILobby>(Constants::kPREFAB_UI_LOBBY);
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(lobby->IsNewMailShown());
  // Nothing refreshes the lobby by hand after this, so the mark has to come from the merge itself.
  dm().MergeUpdate(R"({"MAIL": {"17000000000001": {"MAIL_ID": 17000000000001, "TITLE": "Hi"}}})");
  EXPECT_TRUE(lobby->IsNewMailShown());
}

TEST_F(CompositionTest, AShortageOffersTheShopOnItsPackageTab) {
  ASSERT_TRUE(User(R"({"ITEM": {"2000": 0}})"));
  // None held against 10 wanted is a shortage. The failed check itself raises the Yes/No question,
  // whose Yes opens the shop.
  EXPECT_FALSE(dm().HasItem(Constants::kITEM_CLOVER, 10, true));
  ASSERT_TRUE(popup_->IsYesNoShown());
  popup_->OnBtnYes();
  auto* shop = gm().GetObject<UIShop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Tab(), UIShop::kTAB::Package);
}

// Night follows the player's own clock: the local hour of the running server time.
class NightTest : public CompositionTest {
 protected:
  // As a member it is in force before SetUp runs and until TearDown is over. Without it the local
  // hour, and so the character, would depend on the machine's own zone.
  engine::testing::ScopedTimeZone seoul_{"Asia/Seoul"};
};

TEST_F(NightTest, TheLobbyCharacterFollowsTheLocalHourOnTheRunningClock) {
  // 1800000000000 is 08:00 UTC, 17:00 in Seoul; 12:00 UTC is 21:00 there.
  constexpr std::int64_t kNoonUtc = kNow + 4LL * 3600 * 1000;
  // The server time is set before the lobby opens, because the first check reads the character
  // without asking for a Refresh.
  ASSERT_TRUE(dm().SetServerData(fmt::format(R"({{"DT": {}}})", kNoonUtc)));
  gm().ClearTick();
  ASSERT_TRUE(User(R"({"ROUND": {"MAIN_INDEX": 3}, "LOBBY_CHAR_INDEX": 0, "LOBBY_CHAR_CLOTH_INDEX": 6012})"));
  ASSERT_NE(gm().Push<UILobby>(Constants::kPREFAB_UI_LOBBY), nullptr);
  EXPECT_EQ(Character()->CharacterIndex(), UILobbyChracter::kNIGHT_CHARACTER);

  // Ten hours on the game's clock later it is 07:00 in Seoul: day, with no new server answer.
  SetFrameTime(60.0);
  RunSeconds(10.0 * 3600);
  Character()->Notify(UILobbyChracter::kNOTIFY::Refresh);
  EXPECT_EQ(Character()->CharacterIndex(), 1);
}

}  // namespace
}  // namespace Vantor::testing
