#pragma once
// The outside services behind the facades. On the desktop each is the simulator of
// platform/services, made on first use with its settings and shared by the facades that need it
// (the activity and the local-push bridge share one notification store). A production build puts
// its own forms behind the same interfaces here.

#include <memory>

#include "client/bridges/bridge_settings.h"
#include "client/core/singleton.h"
#include "platform/services/achievements_simulator.h"
#include "platform/services/activity_simulator.h"
#include "platform/services/ads_offerwall.h"
#include "platform/services/ads_simulator.h"
#include "platform/services/analytics_log.h"
#include "platform/services/local_notifications_store.h"
#include "platform/services/social_simulator.h"
#include "platform/services/store_simulator.h"

namespace Vantor {

class BridgeServices : public SingletonObject<BridgeServices> {
 public:
  const SocialSetting& Social();
  const AppLovinSetting& AppLovin();
  const IronSourceSetting& IronSource();
  const DesktopServicesSetting& Desktop();
  const DesktopStoreSetting& DesktopStore();

  engine::AnalyticsLog& Analytics();
  std::shared_ptr<engine::LocalNotificationStore> Notifications();
  engine::DesktopActivity& Activity();
  engine::FacebookSimulator& Facebook();
  engine::TwitterSimulator& Twitter();
  engine::AdsSimulator& Ads();
  engine::OfferwallSimulator& IronSourceOfferwall();
  engine::OfferwallSimulator& TapjoyOfferwall();
  // Points an offerwall at the signed-in account and at the backend that takes its credits.
  void ConnectOfferwall(engine::OfferwallSimulator& wall);
  engine::AchievementsSimulator& Achievements();
  engine::StoreSimulator& Store();

 private:
  friend class SingletonObject<BridgeServices>;
  BridgeServices() = default;
  std::vector<engine::OfferwallTask> Tasks();

  std::optional<SocialSetting> m_Social;
  std::optional<AppLovinSetting> m_AppLovin;
  std::optional<IronSourceSetting> m_IronSource;
  std::optional<DesktopServicesSetting> m_Desktop;
  std::optional<DesktopStoreSetting> m_DesktopStore;
  std::shared_ptr<engine::AnalyticsLog> m_Analytics;
  std::shared_ptr<engine::LocalNotificationStore> m_Notifications;
  std::unique_ptr<engine::DesktopActivity> m_Activity;
  std::unique_ptr<engine::FacebookSimulator> m_Facebook;
  std::unique_ptr<engine::TwitterSimulator> m_Twitter;
  std::unique_ptr<engine::AdsSimulator> m_Ads;
  std::unique_ptr<engine::OfferwallSimulator> m_IronSourceWall;
  std::unique_ptr<engine::OfferwallSimulator> m_TapjoyWall;
  std::unique_ptr<engine::AchievementsSimulator> m_Achievements;
  std::unique_ptr<engine::StoreSimulator> m_Store;
  bool m_bOfferwallWarned = false;
};

}  // namespace Vantor
