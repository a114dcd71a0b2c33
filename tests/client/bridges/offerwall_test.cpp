#include <vector>

#include "client/bridges/bridge_services.h"
#include "client/bridges/iron_source_manager.h"
#include "client/bridges/tapjoy_manager.h"
#include "client/bridges/ui_desktop_offerwall.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

using Fablemint::IronSourceManager;
using Fablemint::TapjoyManager;

class OfferwallTest : public BridgeTest {
 protected:
  UIDesktopOfferwall* Wall() { return gm().GetObject<UIDesktopOfferwall>(); }
};

TEST_F(OfferwallTest, IronSourceCreditsWhatTheTasksPaidOnce) {
  auto& iron = IronSourceManager::Instance();
  iron.Initialization("uuid-1");
  std::vector<int> credited;
  iron.ShowOfferwall([&](int c) { credited.push_back(c); });
  ASSERT_NE(Wall(), nullptr);
  ASSERT_EQ(Wall()->Tasks().size(), 3U);
  Wall()->OnBtnTask(0);  // 5
  Wall()->OnBtnTask(0);  // then the survey, 10
  Wall()->OnBtnClose();
  EXPECT_EQ(credited, std::vector<int>{15});

  iron.ShowOfferwall([&](int c) { credited.push_back(c); });
  ASSERT_EQ(Wall()->Tasks().size(), 1U);  // done tasks pay once
  Wall()->OnBtnClose();
  EXPECT_EQ(credited, std::vector<int>{15});  // nothing earned: no call

  iron.OnOfferwallCredited({{"credits", "ten"}});
  iron.OnOfferwallCredited({{"totalCredits", "10"}});
  EXPECT_EQ(credited, std::vector<int>{15});
}

TEST_F(OfferwallTest, TapjoySpendsTheWholeBalanceAndAZeroBalanceGrantsNothing) {
  auto& tapjoy = TapjoyManager::Instance();
  tapjoy.initialization("Cash");
  std::vector<bool> loading;
  tapjoy.SetLoadAds([&](bool on) { loading.push_back(on); });
  std::vector<int> earned;
  tapjoy.Show([&](int a) { earned.push_back(a); });
  EXPECT_EQ(Wall(), nullptr);  // content is requested first
  RunSeconds(0.3);
  ASSERT_NE(Wall(), nullptr);
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  Wall()->OnBtnTask(2);  // 30
  Wall()->OnBtnClose();
  EXPECT_EQ(earned, std::vector<int>{30});
  EXPECT_EQ(BridgeServices::Instance().TapjoyOfferwall().Balance(), 0);

  tapjoy.Show([&](int a) { earned.push_back(a); });
  RunSeconds(0.3);
  ASSERT_NE(Wall(), nullptr);
  Wall()->OnBtnClose();
  EXPECT_EQ(earned, std::vector<int>{30});
}

}  // namespace
}  // namespace Vantor::testing
