/*
 * Tests the two offerwalls, where tasks earn the player currency through the same desktop window.
 * The backend is replaced by a function that keeps each credit's record and confirms it at once.
 * Iron Source reports the sum earned when its wall closes, while Tapjoy first requests its content
 * and then pays out and empties the balance.
 */
#include <vector>

#include "client/bridges/bridge_services.h"
#include "client/bridges/iron_source_manager.h"
#include "client/bridges/tapjoy_manager.h"
#include "client/bridges/ui_desktop_offerwall.h"
#include "platform/services/signed_record.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

using Fablemint::IronSourceManager;
using Fablemint::TapjoyManager;

class OfferwallTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The backend, keeping every credit at once.
    auto keep = [this](const std::string& record, std::function<void(engine::OfferwallDelivered)> done) {
      records_.push_back(record);
      done(engine::OfferwallDelivered::Kept);
    };
    BridgeServices::Instance().IronSourceOfferwall().SetDelivery(keep);
    BridgeServices::Instance().TapjoyOfferwall().SetDelivery(keep);
  }
  // Null while no wall is open.
  UIDesktopOfferwall* Wall() { return gm().GetObject<UIDesktopOfferwall>(); }
  std::vector<std::string> records_;
};

TEST_F(OfferwallTest, IronSourceCreditsWhatTheTasksPaidOnce) {
  auto& iron = IronSourceManager::Instance();
  iron.Initialization("uuid-1");
  std::vector<int> credited;
  iron.ShowOfferwall([&](int c) { credited.push_back(c); });
  ASSERT_NE(Wall(), nullptr);
  ASSERT_EQ(Wall()->Tasks().size(), 3U);
  // A finished task leaves the list, so index 0 means a different task each time. The payments of
  // 5 and 10 arrive as one callback with 15 on closing.
  Wall()->OnBtnTask(0);  // 5
  Wall()->OnBtnTask(0);  // then the survey, 10
  Wall()->OnBtnClose();
  EXPECT_EQ(credited, std::vector<int>{15});
  // Each credit went to the backend signed with the offerwall's key, for this user.
  ASSERT_EQ(records_.size(), 2U);
  const auto body = engine::signed_record::Verify(records_[0], BridgeServices::Instance().Desktop().OfferwallPublicKey);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(body->value("account", ""), "uuid-1");
  EXPECT_EQ(body->value("network", ""), "ironsource");
  // Each task has its own record, so the first holds its 5 and not the sum of 15.
  EXPECT_EQ(body->value("amount", 0), 5);

  iron.ShowOfferwall([&](int c) { credited.push_back(c); });
  ASSERT_EQ(Wall()->Tasks().size(), 1U);  // done tasks pay once
  Wall()->OnBtnClose();
  EXPECT_EQ(credited, std::vector<int>{15});  // nothing earned: no call

  // Neither message may grant anything: the first has credits that are no number, the second lacks
  // the credits field.
  iron.OnOfferwallCredited({{"credits", "ten"}});
  iron.OnOfferwallCredited({{"totalCredits", "10"}});
  EXPECT_EQ(credited, std::vector<int>{15});
}

TEST_F(OfferwallTest, TapjoySpendsTheWholeBalanceAndAZeroBalanceGrantsNothing) {
  auto& tapjoy = TapjoyManager::Instance();
  tapjoy.initialization("Cash");
  std::vector<bool> loading;
  // Called with true when the content request begins and with false once it is over, so a wait
  // indicator can follow it.
  tapjoy.SetLoadAds([&](bool on) { loading.push_back(on); });
  std::vector<int> earned;
  tapjoy.Show([&](int a) { earned.push_back(a); });
  EXPECT_EQ(Wall(), nullptr);  // content is requested first
  RunSeconds(0.3);
  ASSERT_NE(Wall(), nullptr);
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  // The wall's third task, worth 30.
  Wall()->OnBtnTask(2);  // 30
  Wall()->OnBtnClose();
  EXPECT_EQ(earned, std::vector<int>{30});
  // Paying out empties the balance, so the same 30 cannot be granted again at the next showing.
  EXPECT_EQ(BridgeServices::Instance().TapjoyOfferwall().Balance(), 0);

  tapjoy.Show([&](int a) { earned.push_back(a); });
  RunSeconds(0.3);
  ASSERT_NE(Wall(), nullptr);
  Wall()->OnBtnClose();
  // The second wall closed with a balance of zero, which makes no callback at all, not one with 0.
  EXPECT_EQ(earned, std::vector<int>{30});
}

}  // namespace
}  // namespace Vantor::testing
