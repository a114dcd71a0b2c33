// The bridges' part of the start-up sequence: after the backend check, the social SDK and
// Twitter, the Tapjoy placement and the ironSource offerwall, in that order; then the facades'
// entries in the user-data merge's and the request channel's hooks.

#include "client/bridges/bridge_startup.h"

#include "client/bridges/achievement_manager.h"
#include "client/bridges/analytics_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/iron_source_manager.h"
#include "client/bridges/social_wiring.h"
#include "client/bridges/tapjoy_manager.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_twitter.h"
#include "client/core/startup_steps.h"
#include "client/data/data_manager.h"
#include "client/net/backend_connection.h"
#include "client/net/firebase_manager.h"
#include "client/net/network_manager.h"
#include "platform/log/log.h"

namespace Vantor {

// Each hook is a lambda without captures that looks up its singleton when it is called, so
// installing them starts no manager, and the caller's hooks object is the only thing written.
void InstallNetworkHooks(NetworkHooks& hooks) {
  // Signs out the one provider SDK that matches the login type. Google goes through the
  // achievements service, and a type without an SDK here does nothing.
  hooks.providerSignOut = [](kLOGIN_TYPE type) {
    switch (type) {
      case kLOGIN_TYPE::Google:
        BridgeServices::Instance().Achievements().SignOut();
        break;
      case kLOGIN_TYPE::Twitter:
        VtTwitter::Instance().SignOut();
        break;
      case kLOGIN_TYPE::Facebook:
        Fablemint::VtFacebook::Instance().SignOut();
        break;
      default:
        break;
    }
  };
  hooks.hideBanner = [] { Fablemint::AppLovinManager::Instance().HideBanner(); };
  hooks.reportAchievement = [](kACHIEVEMENT key) { AchievementManager::Instance().ReportProgress(key); };
  hooks.analyticsBuyClothes = [](const nlohmann::json& clothes) {
    AnalyticsManager::Instance().BuyClothes(clothes);
  };
  // The user data is read when the hook fires, not when it is installed, so the counts reported
  // are those held after the merge.
  hooks.analyticsMultipleRounds = [] {
    const USER_DATA& user = DataManager::Instance().UserData();
    AnalyticsManager::Instance().MultipleRounds(user.SYNTHESIS.COMPLETE_COUNT, user.ROUND.MAIN_INDEX);
  };
}

namespace {

// Runs once as the services step of start-up. Sign-in wiring comes first and the hooks last, so by
// the time data or network code can call a facade through these hooks, the set-up above has been
// done.
void InitServices() {
  // Installs the account picker and the token source before Twitter is initialised, so a login
  // finds both in place.
  WireSocialSignIn();
  auto& services = BridgeServices::Instance();
  const SocialSetting& social = services.Social();
  VtTwitter::Instance().Initialization(social.TwitterURL, social.TwitterAccessToken,
                                       social.TwitterAccessTokenSecret, social.TwitterConsumerKey,
                                       social.TwitterConsumerSecret, social.PackageName);
  Fablemint::TapjoyManager::Instance().initialization(social.TapjoyPlacement);
  // An installed accountUuid hook takes precedence over the backend's id. The id is read once, at
  // this point, and becomes the offerwall's user, so it has to be known before this step runs.
  const auto& account = BridgeHooks::Get().accountUuid;
  Fablemint::IronSourceManager::Instance().Initialization(account ? account()
                                                                  : BackendConnection::Instance().GetUUID());

  DataHooks& data = DataManager::Instance().Hooks();
  data.setIgnoreAds = [](bool ignore) { Fablemint::AppLovinManager::Instance().SetIgnoreAds(ignore); };
  data.hideBanner = [] { Fablemint::AppLovinManager::Instance().HideBanner(); };
  InstallNetworkHooks(NetworkManager::Instance().Hooks());
}

}  // namespace
}  // namespace Vantor

VT_STARTUP_STEP(Vantor::kSTARTUP::ServicesInit, "bridges", Vantor::InitServices)
