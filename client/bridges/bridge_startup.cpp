// The bridges' part of the start-up sequence: after the backend check, the social SDK and
// Twitter, the Tapjoy placement and the ironSource offerwall, in that order; and the ad facade's
// hooks into the user-data merge.

#include "client/bridges/app_lovin_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/iron_source_manager.h"
#include "client/bridges/tapjoy_manager.h"
#include "client/bridges/vt_twitter.h"
#include "client/core/startup_steps.h"
#include "client/data/data_manager.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

void InitServices() {
  auto& services = BridgeServices::Instance();
  const SocialSetting& social = services.Social();
  VtTwitter::Instance().Initialization(social.TwitterURL, social.TwitterAccessToken,
                                       social.TwitterAccessTokenSecret, social.TwitterConsumerKey,
                                       social.TwitterConsumerSecret, social.PackageName);
  Fablemint::TapjoyManager::Instance().initialization(social.TapjoyPlacement);
  std::string uuid;
  if (const auto& account = BridgeHooks::Get().accountUuid) {
    uuid = account();
  } else {
    engine::LogWarning("start-up: no account is connected; the offerwall starts without a user id");
  }
  Fablemint::IronSourceManager::Instance().Initialization(uuid);

  DataHooks& hooks = DataManager::Instance().Hooks();
  hooks.setIgnoreAds = [](bool ignore) { Fablemint::AppLovinManager::Instance().SetIgnoreAds(ignore); };
  hooks.hideBanner = [] { Fablemint::AppLovinManager::Instance().HideBanner(); };
}

}  // namespace
}  // namespace Vantor

VT_STARTUP_STEP(Vantor::kSTARTUP::ServicesInit, "bridges", Vantor::InitServices)
