// The Free gifts screen: what each wall's report claims, and the back key.

#include "client/economy/ui_offerwall.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/iron_source_manager.h"
#include "client/bridges/ui_desktop_offerwall.h"
#include "client/net/backend_connection.h"
#include "tests/client/core/screen_fixture.h"
#include "tests/client/economy/economy_fixture.h"

namespace Vantor::testing {
namespace {

class OfferwallTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
    screen_ = gm().Push<UIOfferwall>(Constants::kPREFAB_UI_AD_OFFERWALL);
    ASSERT_NE(screen_, nullptr);
    auto report = [this](std::function<void(int)> reward) {
      for (const int amount : amounts_) reward(amount);
    };
    screen_->m_Services = {report, report, [this](int code, int qty) { claims_.emplace_back(code, qty); },
                           [this] { ++hidden_; }};
  }
  UIOfferwall* screen_ = nullptr;
  std::vector<int> amounts_;
  std::vector<std::pair<int, int>> claims_;
  int hidden_ = 0;
};

TEST_F(OfferwallTest, EachReportedAmountClaimsCloversAndAnIronSourceZeroOnlyEndsTheWait) {
  amounts_ = {5, 0, 10};
  screen_->OnTouchTapjoy();
  EXPECT_EQ(claims_, (std::vector<std::pair<int, int>>{{2000, 5}, {2000, 0}, {2000, 10}}));
  EXPECT_EQ(hidden_, 0);
  claims_.clear();
  screen_->OnTouchIronSource();
  EXPECT_EQ(claims_, (std::vector<std::pair<int, int>>{{2000, 5}, {2000, 10}}));
  EXPECT_EQ(hidden_, 1);
}

TEST_F(OfferwallTest, TheBackKeyLeaves) {
  EXPECT_TRUE(screen_->EscapeEvent);
  Frames(1);
  PressBack();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIOfferwall>());
}


// The whole way of a credit over the demo content and the backend: the desktop ironSource wall
// signs the finished task's credit and calls the backend back with it, and the screen claims what
// the wall reports.
class OfferwallCreditTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    if (IsSkipped()) return;
    config_.offerwall_public_key = BridgeServices::Instance().Desktop().OfferwallPublicKey;
    SignInWith(R"("ROUND": {"MAIN_INDEX": 3}, "ITEM": {"2000": 30})");
    Fablemint::IronSourceManager::Instance().Initialization(BackendConnection::Instance().GetUUID());
    screen_ = gm().Push<UIOfferwall>(Constants::kPREFAB_UI_AD_OFFERWALL);
    ASSERT_NE(screen_, nullptr);
  }
  static engine::OfferwallSimulator& Wall() { return BridgeServices::Instance().IronSourceOfferwall(); }
  UIDesktopOfferwall* Desktop() { return gm().GetObject<UIDesktopOfferwall>(); }
  int Clovers() const { return dm().GetItemCount(Constants::kITEM_CLOVER); }
  // Opens the wall, finishes its first task and waits for the callback to settle.
  void FinishFirstTask() {
    screen_->OnTouchIronSource();
    ASSERT_NE(Desktop(), nullptr);
    Desktop()->OnBtnTask(0);
  }
  UIOfferwall* screen_ = nullptr;
};

TEST_F(OfferwallCreditTest, AFinishedTaskIsCreditedByTheServiceAndClaimedOnce) {
  FinishFirstTask();
  ASSERT_TRUE(FramesUntil([] { return Wall().UndeliveredCount() == 0; }));
  Desktop()->OnBtnClose();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Clovers(), 35);
  EXPECT_EQ(Records(), FreshRecords());

  // A claim the wall never reported, as a forged request would make it: nothing is held.
  nm().ReqOfferwallReward(Constants::kITEM_CLOVER, 5);
  ASSERT_TRUE(Settle());
  if (PopupShown()) popup_->OnBtnConfirm();
  EXPECT_EQ(FreshRecords()["ITEM"], Records()["ITEM"]);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), 35);
}

TEST_F(OfferwallCreditTest, ACreditTheBackendMissedWaitsAndIsPaidWhenItIsBack) {
  config_.port = service_->port();
  service_.reset();
  FinishFirstTask();
  ASSERT_TRUE(FramesUntil([] { return Wall().UndeliveredCount() == 1; }));
  Frames(30);
  EXPECT_EQ(Wall().UndeliveredCount(), 1U) << "kept for the next try";
  Desktop()->OnBtnClose();
  Frames(5);
  EXPECT_EQ(Clovers(), 30) << "nothing the backend does not hold is claimed";

  service_ = std::make_unique<backend::Service>(config_, [this] { return server_ms_.load(); });
  ASSERT_TRUE(service_->Start());
  screen_->OnTouchIronSource();  // the wall opens again and delivers what waited
  ASSERT_TRUE(FramesUntil([] { return Wall().UndeliveredCount() == 0; }));
  ASSERT_NE(Desktop(), nullptr);
  Desktop()->OnBtnClose();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Clovers(), 35);
  EXPECT_EQ(Records(), FreshRecords());
}

}  // namespace
}  // namespace Vantor::testing
