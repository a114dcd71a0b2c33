#pragma once
// The settings of the outside services: account identifiers, keys, tokens, secrets and the
// desktop simulators' behaviour. None is built into the program: each record is read from the
// built-in resources ("Settings/<name>.json") and then from the data folder's
// "Settings/<name>.json", whose keys win, so a deployment supplies its own values without a
// rebuild. Values are never written to the log.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/fill.h"
#include "platform/json/record.h"
#include "platform/log/log.h"

namespace Vantor {

// Reads the text of one settings source; none when absent.
std::optional<std::string> ReadSettingsText(std::string_view name, bool dataFolder);

// The record with the built-in defaults, then the data folder's values on top. A file that is not
// a JSON object is logged by name (never by content) and skipped.
template <engine::json::Record T>
T LoadSettings(std::string_view name) {
  T record{};
  for (const bool dataFolder : {false, true}) {
    const auto text = ReadSettingsText(name, dataFolder);
    if (!text) continue;
    engine::json::FillReport report;
    if (!engine::json::FillFromText(record, *text, &report) || !report.ok()) {
      engine::LogWarning("settings {}: {} problem(s) in the {} file", name, report.problems.size(),
                         dataFolder ? "data-folder" : "built-in");
    }
  }
  return record;
}

// The mediation SDK's key and ad-unit ids.
struct AppLovinSetting {
  std::string m_SdkKey;
  std::string m_AOSBannerPlacement;
  std::string m_AOSInterstitialPlacement;
  std::string m_AOSRewardedVideoPlacement;
  std::string m_IOSBannerPlacement;
  std::string m_IOSInterstitialPlacement;
  std::string m_IOSRewardedVideoPlacement;
  std::string m_AdmobAOSAppID;
  std::string m_AdmobIOSAppID;
  float m_RewardedVideoRevenue = 0;
  float m_InterstitialRevenue = 0;
  VT_RECORD(AppLovinSetting, m_SdkKey, m_AOSBannerPlacement, m_AOSInterstitialPlacement,
            m_AOSRewardedVideoPlacement, m_IOSBannerPlacement, m_IOSInterstitialPlacement,
            m_IOSRewardedVideoPlacement, m_AdmobAOSAppID, m_AdmobIOSAppID, m_RewardedVideoRevenue,
            m_InterstitialRevenue)
};

struct IronSourceSetting {
  std::string m_AOSAppKey = "INPUT YOUR APP KEY";
  std::string m_IOSAppKey = "INPUT YOUR APP KEY";
  VT_RECORD(IronSourceSetting, m_AOSAppKey, m_IOSAppKey)
};

// Social pages, tokens and the app's own identifiers.
struct SocialSetting {
  std::string FacebookPageId;
  std::string FacebookAppId;
  std::string FacebookPageURL;
  std::string TwitterURL;
  std::string TwitterAccessToken;
  std::string TwitterAccessTokenSecret;
  std::string TwitterConsumerKey;
  std::string TwitterConsumerSecret;
  std::string PackageName;      // the app's own package identifier
  std::string TapjoyPlacement;  // the offerwall placement
  std::string TwitterApiHost = "https://api.twitter.com";
  std::string TwitterAdsApiHost = "https://ads-api.twitter.com";
  VT_RECORD(SocialSetting, FacebookPageId, FacebookAppId, FacebookPageURL, TwitterURL, TwitterAccessToken,
            TwitterAccessTokenSecret, TwitterConsumerKey, TwitterConsumerSecret, PackageName, TapjoyPlacement,
            TwitterApiHost, TwitterAdsApiHost)
};

struct OfferwallTaskSetting {
  std::string id;
  std::string title;
  int reward = 0;
  VT_RECORD(OfferwallTaskSetting, id, title, reward)
};

// How the desktop simulators behave.
struct DesktopServicesSetting {
  double AdInitSeconds = 0.2;
  double AdLoadSeconds = 0.5;
  double InterstitialSeconds = 5;
  double RewardedSeconds = 15;
  std::vector<std::string> NoFillAdUnits;
  std::vector<OfferwallTaskSetting> OfferwallTasks;
  std::vector<std::string> InstalledPackages;
  std::string Notifier = "notify-send";     // empty: notifications are only kept and logged
  std::vector<std::string> AchievementIds;  // empty: every id the game hands the manager
  // The key pair that signs the proof of each watched rewarded video (PEM): the private half stays
  // with the mediation, the backend checks with the public half.
  std::string AdRewardPrivateKey;
  std::string AdRewardPublicKey;
  // The key pair that signs the offerwalls' credits (PEM): the private half stays with the
  // offerwall service, the backend checks each credit's callback with the public half.
  std::string OfferwallPrivateKey;
  std::string OfferwallPublicKey;
  VT_RECORD(DesktopServicesSetting, AdInitSeconds, AdLoadSeconds, InterstitialSeconds, RewardedSeconds,
            NoFillAdUnits, OfferwallTasks, InstalledPackages, Notifier, AchievementIds, AdRewardPrivateKey,
            AdRewardPublicKey, OfferwallPrivateKey, OfferwallPublicKey)
};

// The desktop store: its products with their localized prices, and the key pair that signs and
// checks its receipts (the private half stays with the store; the server holds the public half).
struct DesktopStoreProductSetting {
  std::string id;
  std::string title;
  std::string priceText;
  double price = 0;
  std::string currency;
  VT_RECORD(DesktopStoreProductSetting, id, title, priceText, price, currency)
};

struct DesktopStoreSetting {
  std::vector<DesktopStoreProductSetting> Products;
  std::string PrivateKey;  // PEM
  std::string PublicKey;   // PEM
  double ProcessSeconds = 0;  // how long a bought purchase takes to reach the game
  VT_RECORD(DesktopStoreSetting, Products, PrivateKey, PublicKey, ProcessSeconds)
};

}  // namespace Vantor
