/*
 * Creates the simulators and settings records behind the bridges on first use and keeps them, so
 * later calls return the same object. Simulators are configured from the settings, mostly from
 * Desktop(), and some pull in others: the activity needs the notification store, and Facebook
 * needs the analytics log. Configuration is handed over at creation, so settings files changed
 * afterwards have no effect on what already exists. ConnectOfferwall is the exception to this
 * pattern, as it reads the account and backend address on each call.
 */
#include "client/bridges/bridge_services.h"

#include "client/bridges/bridge_hooks.h"
#include "client/bridges/native_message.h"
#include "client/net/backend_connection.h"
#include "platform/log/log.h"

namespace Vantor {

const SocialSetting& BridgeServices::Social() {
  // The files are read once; the optional then marks the record as loaded, even if no file was
  // found and it holds only defaults.
  if (!m_Social) m_Social = LoadSettings<SocialSetting>("SocialSetting");
  return *m_Social;
}

const AppLovinSetting& BridgeServices::AppLovin() {
  if (!m_AppLovin) m_AppLovin = LoadSettings<AppLovinSetting>("AppLovinSetting");
  return *m_AppLovin;
}

const IronSourceSetting& BridgeServices::IronSource() {
  if (!m_IronSource) m_IronSource = LoadSettings<IronSourceSetting>("IronSourceSetting");
  return *m_IronSource;
}

const DesktopServicesSetting& BridgeServices::Desktop() {
  if (!m_Desktop) m_Desktop = LoadSettings<DesktopServicesSetting>("DesktopServicesSetting");
  return *m_Desktop;
}

const DesktopStoreSetting& BridgeServices::DesktopStore() {
  if (!m_DesktopStore) m_DesktopStore = LoadSettings<DesktopStoreSetting>("DesktopStoreSetting");
  return *m_DesktopStore;
}

engine::AnalyticsLog& BridgeServices::Analytics() {
  if (!m_Analytics) m_Analytics = std::make_shared<engine::AnalyticsLog>();
  return *m_Analytics;
}

std::shared_ptr<engine::LocalNotificationStore> BridgeServices::Notifications() {
  if (!m_Notifications)
    m_Notifications =
        std::make_shared<engine::LocalNotificationStore>(std::filesystem::path(), Desktop().Notifier);
  // Returned as a shared pointer, so the store lives on while another holder, such as the
  // activity, still uses it.
  return m_Notifications;
}

engine::DesktopActivity& BridgeServices::Activity() {
  if (!m_Activity) {
    engine::ActivityConfig config;
    config.installedPackages = Desktop().InstalledPackages;
    m_Activity = std::make_unique<engine::DesktopActivity>(config, Notifications());
    // What the activity sends back leaves through this sink, which passes the object name, method
    // and argument on to SendNativeMessage.
    m_Activity->SetMessageSink([](const std::string& object, const std::string& method,
                                  const std::string& arg) { SendNativeMessage(object, method, arg); });
  }
  return *m_Activity;
}

engine::FacebookSimulator& BridgeServices::Facebook() {
  if (!m_Facebook) {
    // Called only for its side effect: it fills m_Analytics, which would otherwise be null in the
    // next line if nobody had used the log yet.
    Analytics();
    m_Facebook = std::make_unique<engine::FacebookSimulator>(m_Analytics);
  }
  return *m_Facebook;
}

engine::TwitterSimulator& BridgeServices::Twitter() {
  if (!m_Twitter) m_Twitter = std::make_unique<engine::TwitterSimulator>();
  return *m_Twitter;
}

engine::AdsSimulator& BridgeServices::Ads() {
  if (!m_Ads) {
    const auto& d = Desktop();
    // The timings decide how long initializing, loading and showing take, and the key signs the
    // reward proofs that AppLovinManager collects.
    engine::AdsConfig config;
    config.initSeconds = d.AdInitSeconds;
    config.loadSeconds = d.AdLoadSeconds;
    config.interstitialSeconds = d.InterstitialSeconds;
    config.rewardedSeconds = d.RewardedSeconds;
    config.noFillUnits = d.NoFillAdUnits;
    config.rewardPrivateKeyPem = d.AdRewardPrivateKey;
    m_Ads = std::make_unique<engine::AdsSimulator>(config);
  }
  return *m_Ads;
}

std::vector<engine::OfferwallTask> BridgeServices::Tasks() {
  std::vector<engine::OfferwallTask> tasks;
  // The fields are filled by position, so their order must follow engine::OfferwallTask. Each wall
  // receives its own copy of the list.
  for (const auto& t : Desktop().OfferwallTasks) tasks.push_back({t.id, t.title, t.reward});
  return tasks;
}

engine::OfferwallSimulator& BridgeServices::IronSourceOfferwall() {
  // Both offerwalls use the same tasks and signing key; the name passed here is what tells them
  // apart.
  if (!m_IronSourceWall)
    m_IronSourceWall =
        std::make_unique<engine::OfferwallSimulator>("ironsource", Tasks(), std::filesystem::path(),
                                                     Desktop().OfferwallPrivateKey);
  return *m_IronSourceWall;
}

engine::OfferwallSimulator& BridgeServices::TapjoyOfferwall() {
  if (!m_TapjoyWall)
    m_TapjoyWall = std::make_unique<engine::OfferwallSimulator>("tapjoy", Tasks(), std::filesystem::path(),
                                                                Desktop().OfferwallPrivateKey);
  return *m_TapjoyWall;
}

void BridgeServices::ConnectOfferwall(engine::OfferwallSimulator& wall) {
  const auto& account = BridgeHooks::Get().accountUuid;
  // The hook, when set, replaces the backend connection's account, even if it returns an empty id.
  const std::string user = account ? account() : BackendConnection::Instance().GetUUID();
  // With nobody signed in, the wall keeps the user it had before.
  if (!user.empty()) wall.SetUser(user);
  const auto& endpoints = BackendConnection::Instance().Endpoints();
  if (endpoints && !endpoints->offerwall_url.empty()) {
    // Set again on each call, so a changed backend address takes effect the next time a wall is
    // connected.
    wall.SetDelivery(engine::PostToCallback(endpoints->offerwall_url));
  } else if (!m_bOfferwallWarned) {
    // One flag serves both walls, so the warning appears once however often they are connected
    // without an address.
    m_bOfferwallWarned = true;
    engine::LogWarning("offerwall: no backend address to credit; finished offers wait");
  }
}

engine::AchievementsSimulator& BridgeServices::Achievements() {
  if (!m_Achievements)
    m_Achievements = std::make_unique<engine::AchievementsSimulator>(Desktop().AchievementIds);
  return *m_Achievements;
}

engine::StoreSimulator& BridgeServices::Store() {
  if (!m_Store) {
    engine::StoreConfig config;
    // Price text and numeric price are separate settings, copied as they are; neither is computed
    // from the other.
    for (const auto& p : DesktopStore().Products)
      config.products.push_back({p.id, p.title, p.priceText, p.price, p.currency});
    config.privateKeyPem = DesktopStore().PrivateKey;
    config.processSeconds = DesktopStore().ProcessSeconds;
    m_Store = std::make_unique<engine::StoreSimulator>(config);
  }
  return *m_Store;
}

}  // namespace Vantor
