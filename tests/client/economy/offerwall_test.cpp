// The Free gifts screen: what each wall's report claims, and the back key.

#include "client/economy/ui_offerwall.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "tests/client/core/screen_fixture.h"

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

}  // namespace
}  // namespace Vantor::testing
