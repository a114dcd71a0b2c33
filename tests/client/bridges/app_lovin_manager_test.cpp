/*
 * Runs rewarded videos, interstitials and the banner through AppLovinManager against simulated
 * ads. Start initialises the manager and waits until the ads are loaded; a shown ad is then a
 * UIDesktopAd object, which the tests close by its button or the back key. The callback also comes
 * when nothing could be shown, so a caller can go on from it in either case. The waits in the
 * tests follow the durations that the fixture writes into the settings.
 */
#include "client/bridges/app_lovin_manager.h"

#include <optional>
#include <vector>

#include "client/bridges/bridge_services.h"
#include "client/bridges/ui_desktop_ad.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

using Fablemint::AppLovinManager;
using kSTATE = AppLovinManager::kSTATE;

class AppLovinTest : public BridgeTest {
 protected:
  void Start() {
    // Connected before the manager starts, so that no change of the busy state is missed.
    busyId_ = AppLovinManager::OnConnect().Add([this](bool busy) { busy_ = busy; });
    AppLovinManager::Instance().Initialization();
    // Starting takes 0.1 seconds and loading 0.2, so half a second leaves some margin.
    RunSeconds(0.5);  // started, and one ad of each kind loaded
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to be gone before the fixture is destroyed.
    AppLovinManager::OnConnect().Remove(busyId_);
    BridgeTest::TearDown();
  }
  // Null while no ad is on screen. It is looked up afresh each time, so no test holds a pointer to
  // an ad that has closed.
  UIDesktopAd* Ad() { return gm().GetObject<UIDesktopAd>(); }
  // Counts over the whole test and all services.
  int Impressions(const std::string& name) {
    int n = 0;
    for (const auto& e : BridgeServices::Instance().Analytics().ReadAll()) n += e.name == name ? 1 : 0;
    return n;
  }

  bool busy_ = false;  // the wait indicator's state
  int busyId_ = 0;
};

TEST_F(AppLovinTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  Start();
  std::vector<kSTATE> results;
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { results.push_back(s); });
  ASSERT_NE(Ad(), nullptr);
  // The impression is counted on showing, before it is known whether the video will be watched.
  EXPECT_EQ(Impressions("RV_Impression"), 1);
  RunSeconds(1.0);
  Ad()->OnBtnClose();  // skipped halfway
  EXPECT_EQ(results, std::vector<kSTATE>{kSTATE::Cancel});
  EXPECT_EQ(Ad(), nullptr);
  EXPECT_FALSE(busy_);

  // One second of waiting and 0.2 of loading make 1.2, which fits into the 1.5 run here.
  RunSeconds(1.5);  // the next video loads a second after the last one ended
  results.clear();
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { results.push_back(s); });
  ASSERT_NE(Ad(), nullptr);
  // Just past the two seconds that a rewarded video lasts.
  RunSeconds(2.1);
  EXPECT_EQ(Ad()->CountdownText(), "Reward earned");
  Ad()->OnBtnClose();
  EXPECT_EQ(results, std::vector<kSTATE>{kSTATE::Rewarded});  // the close after the reward finds no callback
  EXPECT_FALSE(busy_);
}

TEST_F(AppLovinTest, AnInterstitialEndsInItsCallbackAndIsReloaded) {
  Start();
  int closed = 0;
  AppLovinManager::Instance().ShowInterstitial([&] { ++closed; });
  ASSERT_NE(Ad(), nullptr);
  PressBack();  // the back key closes it as its button does
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Impressions("IS_Impression"), 1);
  // Showing used up the loaded ad, so none is ready until the next one has been fetched.
  EXPECT_FALSE(BridgeServices::Instance().Ads().IsInterstitialReady("desktop-interstitial"));
  RunSeconds(1.5);
  EXPECT_TRUE(BridgeServices::Instance().Ads().IsInterstitialReady("desktop-interstitial"));
  EXPECT_FALSE(busy_);
}

TEST_F(AppLovinTest, ASecondCallWhileOneIsOnItsWayKeepsTheFirstCallersCallback) {
  Start();
  std::vector<kSTATE> first, second;
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { first.push_back(s); });
  // No time passes between the two calls, so the first video is still open when the second is
  // asked for.
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { second.push_back(s); });
  EXPECT_EQ(second, std::vector<kSTATE>{kSTATE::FailedToDisplay}) << "told at once, no second reward";
  RunSeconds(2.1);
  ASSERT_NE(Ad(), nullptr);
  Ad()->OnBtnClose();
  EXPECT_EQ(first, std::vector<kSTATE>{kSTATE::Rewarded});
  // The end of the first video must not reach the refused caller a second time.
  EXPECT_EQ(second.size(), 1U);

  RunSeconds(1.5);
  int closedFirst = 0, closedSecond = 0;
  AppLovinManager::Instance().ShowInterstitial([&] { ++closedFirst; });
  AppLovinManager::Instance().ShowInterstitial([&] { ++closedSecond; });
  // An interstitial carries no reward, so the refused caller gets the same closing callback as
  // after a real ad, only at once.
  EXPECT_EQ(closedSecond, 1) << "goes on without an ad";
  EXPECT_EQ(closedFirst, 0);
  PressBack();
  EXPECT_EQ(closedFirst, 1);
  EXPECT_EQ(closedSecond, 1);
}

TEST_F(AppLovinTest, TheRemoveAdsItemRewardsWithoutShowing) {
  Start();
  // Set after Start, when the ads are already loaded, so that nothing showing is due to this flag
  // alone.
  AppLovinManager::Instance().SetIgnoreAds(true);
  std::optional<kSTATE> result;
  int closed = 0;
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { result = s; });
  AppLovinManager::Instance().ShowInterstitial([&] { ++closed; });
  AppLovinManager::Instance().ShowBanner();
  EXPECT_EQ(result, kSTATE::Rewarded);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Ad(), nullptr);
  EXPECT_FALSE(AppLovinManager::Instance().IsShowBanner());
  // The simulator's own count confirms that no ad was shown behind the missing window.
  EXPECT_EQ(BridgeServices::Instance().Ads().shownCount(), 0);
}

TEST_F(AppLovinTest, BeforeStartOrWithoutUnitsCallbacksComeAtOnce) {
  WriteSettings("AppLovinSetting", {{"m_AOSInterstitialPlacement", ""}});
  std::optional<kSTATE> result;
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { result = s; });
  // The manager has not been started yet, which is told apart from a video that failed to load.
  EXPECT_EQ(result, kSTATE::NotInit);
  Start();
  int closed = 0;
  AppLovinManager::Instance().ShowInterstitial([&] { ++closed; });
  // With an empty placement there is no interstitial to show, and the callback comes within the
  // call itself.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Ad(), nullptr);
}

TEST_F(AppLovinTest, AnUnfilledVideoReportsFailedOnce) {
  // The settings file is written anew as a whole, so the start and load times of the fixture have
  // to be repeated.
  WriteSettings("DesktopServicesSetting", {{"AdInitSeconds", 0.1},
                                           {"AdLoadSeconds", 0.2},
                                           {"NoFillAdUnits", {"desktop-rewarded"}},
                                           {"Notifier", ""}});
  Start();
  std::vector<kSTATE> results;
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE s) { results.push_back(s); });
  EXPECT_TRUE(busy_);  // fetching blocks the screen
  RunSeconds(0.5);
  // The 0.5 seconds cover the load time of 0.2, after which the failure is reported a single time
  // and the screen is released.
  EXPECT_EQ(results, std::vector<kSTATE>{kSTATE::Failed});
  EXPECT_FALSE(busy_);
  EXPECT_EQ(Ad(), nullptr);
}

TEST_F(AppLovinTest, TheBannerShowsOnlyWhileWanted) {
  Start();
  auto& ads = BridgeServices::Instance().Ads();
  // Start has loaded the ads, but a loaded banner stays hidden until it is asked for.
  EXPECT_FALSE(ads.IsBannerVisible("desktop-banner"));
  AppLovinManager::Instance().ShowBanner();
  EXPECT_TRUE(ads.IsBannerVisible("desktop-banner"));
  EXPECT_TRUE(gm().HasKey<UIDesktopBanner>());
  AppLovinManager::Instance().HideBanner();
  EXPECT_FALSE(gm().HasKey<UIDesktopBanner>());
}

TEST_F(AppLovinTest, ConsentFlagsAreKeptAcrossRuns) {
  AppLovinManager::Instance().SetHasUserConsent(true);
  AppLovinManager::Instance().SetDoNotSell(true);
  // A second simulator can know the flags only from storage, so this shows that they were saved
  // when set.
  engine::AdsSimulator again;
  EXPECT_TRUE(again.HasUserConsent());
  EXPECT_TRUE(again.DoNotSell());
}

}  // namespace
}  // namespace Vantor::testing
