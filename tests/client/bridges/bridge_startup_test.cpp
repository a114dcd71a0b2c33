/*
 * Checks that the functions InstallNetworkHooks puts into a NetworkHooks struct reach the bridge
 * facades. Reporting an achievement must complete its entry, and signing out must end the session
 * of the provider named by the login type. The test signs in to all three providers first, so that
 * each sign-out has something to end.
 */
#include "client/bridges/bridge_startup.h"

#include "client/bridges/achievement_manager.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_twitter.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

class BridgeStartupTest : public BridgeTest {};

TEST_F(BridgeStartupTest, TheRequestChannelsHooksReachTheFacades) {
  NetworkHooks hooks;
  InstallNetworkHooks(hooks);

  auto& services = BridgeServices::Instance();
  // This account also counts as the Google sign-in that the last hook call ends.
  services.Achievements().SetSignedInAccount("player-1");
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
  // Without these checks, a log-in that never happened would make the signed-out checks below pass
  // with nothing tested.
  ASSERT_TRUE(VtTwitter::Instance().GetSession().has_value());
  ASSERT_TRUE(Fablemint::VtFacebook::Instance().HasToken());
  for (const kLOGIN_TYPE type : {kLOGIN_TYPE::Twitter, kLOGIN_TYPE::Facebook, kLOGIN_TYPE::Google}) {
    hooks.providerSignOut(type);
  }
  EXPECT_FALSE(VtTwitter::Instance().GetSession().has_value());
  EXPECT_FALSE(Fablemint::VtFacebook::Instance().HasToken());
  EXPECT_FALSE(services.Achievements().IsSignedIn());
}

}  // namespace
}  // namespace Vantor::testing
