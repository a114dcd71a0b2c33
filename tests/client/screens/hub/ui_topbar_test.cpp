/*
 * Checks the top bar: the heart charging clock, the rewarded video that shortens it, the floating
 * change markers and the clover achievements. `Open` turns held items and elapsed seconds into a
 * user record and pushes the bar, which evaluates the clock straight away. Requests the bar sends
 * do not reach a server; they end up in `obtained`, `reductions` and `achievements`, and the user
 * data changes only when a test loads a new record or edits it. For that reason a test plays the
 * server's answer itself, by reopening the bar or by notifying it.
 */
#include "client/screens/hub/ui_topbar.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/client/screens/hub/hub_fixture.h"

namespace Vantor::testing {
namespace {

class UITopbarTest : public HubTest {
 protected:
  // Hearts held and the HEART record, with CONSUME_DT and AD_DT given in seconds before now
  // (a negative number for none).
  UITopbar* Open(int hearts, double consumedAgo, double adAgo = -1, int adQty = 0, int keys = 5,
                 int clovers = 30) {
    // Seconds become a millisecond timestamp: 100 gives kNow - 100000, 0 gives kNow itself, and a
    // negative value gives 0, which stands for no timestamp.
    const auto at = [](double ago) { return ago < 0 ? 0 : kNow - static_cast<std::int64_t>(ago * 1000); };
    EXPECT_TRUE(User(fmt::format(R"({{{}, "HEART": {{"CONSUME_DT": {}, "AD_QTY": {}, "AD_DT": {}}}}})",
                                 Items(keys, hearts, clovers), at(consumedAgo), adQty, at(adAgo))));
    return gm().Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
  }
};

// The record holds a recent consume time and a recent ad, yet with all three slots lit neither
// matters: no label, no ad indicator, zero remaining time, and the button answers with a toast
// instead of the video offer.
TEST_F(UITopbarTest, FullHeartsShowNoClockAndTheHeartButtonSaysSo) {
  UITopbar* bar = Open(3, 100, 10);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->EscapeEvent);
  EXPECT_FALSE(bar->TopCheckable);
  EXPECT_EQ(bar->LitHearts(), 3);
  EXPECT_FALSE(bar->IsChargingLabelShown());
  EXPECT_FALSE(bar->IsAdIndicatorShown());
  EXPECT_EQ(bar->RemainChargingTime(), 0);
  EXPECT_TRUE(obtained.empty());
  bar->OnTouchHeart();
  Frames(1);
  EXPECT_EQ(ToastText(), "full");
  EXPECT_FALSE(popup_->gameObject().activeSelf());
}

// When the clock says a heart is due, and how many it asks for.
TEST_F(UITopbarTest, DueHeartsAreAskedForAtLeastOneAndAtMostTheFreeSlots) {
  struct Case {
    const char* what;
    int hearts;
    double consumedAgo;  // -1: no period started
    std::vector<int> asked;
  };
  // The first period fills one heart and further whole periods add up beyond it. For 3.5 periods
  // since the last heart, 2.5 are overdue, which asks for 2; exactly one period has 0 overdue and
  // is raised to 1; ten periods with two hearts are cut to the 1 free slot.
  const Case cases[] = {
      {"no period yet fills every slot", 0, -1, {3}},
      {"no period yet with one heart", 1, -1, {2}},
      {"a long absence: 2.5 periods", 0, 2.5 * kCHARGE + kCHARGE, {2}},
      {"the absence is capped at the free slots", 2, 10.0 * kCHARGE, {1}},
      {"just due", 1, kCHARGE, {1}},
      {"half a second left counts as due", 1, kCHARGE - 0.5, {1}},
      {"one and a half seconds left is not due", 1, kCHARGE - 1.5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before opening, since the request goes out during the push.
    obtained.clear();
    gm().Pop<UITopbar>();
    UITopbar* bar = Open(c.hearts, c.consumedAgo);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(obtained, c.asked);
    // Asking does not light a heart; the count follows the user data, which nothing has changed
    // yet.
    EXPECT_EQ(bar->LitHearts(), c.hearts);
  }
}

TEST_F(UITopbarTest, TheClockRunsDownOnceASecondAndAsksWhenItReachesZero) {
  // The clock counts whole seconds: 3.2 s shows as 3, two ticks later it shows 1, and the third
  // tick asks for the heart after 3.05 s, although a fraction of the 3.2 s is left.
  UITopbar* bar = Open(1, kCHARGE - 3.2);  // 3.2 s left
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsChargingLabelShown());
  auto* label =
      bar->gameObject().transform().Find("Bar/Hearts/Time")->gameObject().GetComponent<engine::UILabel>();
  EXPECT_EQ(label->text(), "00:00:03");
  // Slightly more than two seconds, so that the second tick has surely happened.
  RunSeconds(2.05);
  EXPECT_EQ(label->text(), "00:00:01");
  EXPECT_TRUE(obtained.empty());
  RunSeconds(1.0);
  EXPECT_EQ(obtained, std::vector<int>{1});
  // Nothing more is counted until the answer restarts the clock.
  RunSeconds(3.0);
  EXPECT_EQ(obtained, std::vector<int>{1});
}

TEST_F(UITopbarTest, LabelShowsHoursMinutesAndSecondsWithTheAdReduction) {
  // The first value entry is the charging period. Three hours are 10800 s; less 10 s and two
  // reductions of 300 s that leaves 10190 s, or 2 h 49 min 50 s.
  dm().m_ListOfValueData.front().VALUE = 3 * 3600;
  UITopbar* bar = Open(0, 10, -1, 2);  // 3 h - 10 s - 2 ads of 300 s
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->RemainChargingTime(), 3 * 3600 - 10 - 2 * kREDUCTION);
  auto* label =
      bar->gameObject().transform().Find("Bar/Hearts/Time")->gameObject().GetComponent<engine::UILabel>();
  EXPECT_EQ(label->text(), "02:49:50");
}

TEST_F(UITopbarTest, ARewardedVideoTakesTimeOffAndAnotherWaitsForTheCoolDown) {
  UITopbar* bar = Open(1, 100);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsAdIndicatorShown());
  bar->OnTouchHeart();
  EXPECT_TRUE(popup_->IsYesNoShown());
  EXPECT_EQ(popup_->Message(), "watch?");
  popup_->OnBtnYes();
  EXPECT_EQ(reductions, 1);

  // The answer's merge: one more ad in this period, watched now.
  gm().Pop<UITopbar>();
  // Reopened with one ad counted and watched 0 seconds ago, so the cool-down is at its full length
  // and the ad label starts at 10:00.
  bar = Open(1, 100, 0, 1);
  EXPECT_FLOAT_EQ(bar->RemainChargingTime(), kCHARGE - 100 - kREDUCTION);
  EXPECT_TRUE(bar->IsAdIndicatorShown());
  auto* ads = bar->gameObject()
                  .transform()
                  .Find("Bar/Hearts/Ads/Label")
                  ->gameObject()
                  .GetComponent<engine::UILabel>();
  EXPECT_EQ(ads->text(), "10:00");
  // During the cool-down the press gives a toast and no question, and the reduction count stays
  // where it was.
  bar->OnTouchHeart();
  Frames(1);
  EXPECT_EQ(ToastText(), "later");
  EXPECT_EQ(reductions, 1);

  // Once the cool-down has run out the offer comes back.
  RunSeconds(kAD_DELAY + 1.0);
  EXPECT_FALSE(bar->IsAdIndicatorShown());
  bar->OnTouchHeart();
  EXPECT_TRUE(popup_->IsYesNoShown());
  rewarded = false;  // a skipped video sends nothing
  popup_->OnBtnYes();
  EXPECT_EQ(reductions, 1);
}

// The reduction reaches the bar twice, through the notification and then through `done`, and by
// either path the clock is at zero: 100 s left less 300 s. The bar must still send one request.
// The lambda holds `bar` by reference because it is installed before the bar exists.
TEST_F(UITopbarTest, AnAdThatMakesAHeartDueObtainsItOnce) {
  UITopbar* bar = nullptr;
  UITopbar::DefaultServices().reduceChargingTime = [this, &bar](std::function<void()> done) {
    ++reductions;
    // The answer's merge: one more ad in this period, and the top bar hears UpdateHeart.
    dm().UserData().HEART.AD_QTY = 1;
    bar->Notify(NotifyCode(UITopbar::kNOTIFY::UpdateHeart));
    done();
  };
  bar = Open(1, kCHARGE - 100);  // 100 s left, less than an ad takes off
  ASSERT_NE(bar, nullptr);
  bar->OnTouchHeart();
  popup_->OnBtnYes();
  EXPECT_EQ(reductions, 1);
  EXPECT_EQ(obtained, std::vector<int>{1}) << "one request for the one heart";
}

// The first fill has no earlier amounts to compare with, so it shows no marker. After that each
// notification compares its own item with the amount last shown: keys 5 to 4, clovers 30 to 0,
// hearts 3 to 2, in the order the notifications are sent.
TEST_F(UITopbarTest, ChangesAfterTheFirstFillShowMarkersAndTheFirstFillShowsNone) {
  UITopbar* bar = Open(3, -1, -1, 0, 5, 30);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(Markers().empty());
  // The outer doubled braces print as one literal pair, making the item fields a complete JSON
  // object.
  ASSERT_TRUE(User(fmt::format(R"({{{}}})", Items(4, 2, 0))));
  bar->Notify(UITopbar::kNOTIFY::UpdateKey);
  bar->Notify(UITopbar::kNOTIFY::UpdateClover);
  bar->Notify(UITopbar::kNOTIFY::UpdateHeart);
  EXPECT_EQ(Markers(), (std::vector<std::string>{"-1", "-30", "-1"}));
  auto* key =
      bar->gameObject().transform().Find("Bar/Key/Label")->gameObject().GetComponent<engine::UILabel>();
  EXPECT_EQ(key->text(), "4");
  EXPECT_EQ(bar->LitHearts(), 2);
  RunSeconds(1.5);  // the markers float away and go back to the pool
  EXPECT_TRUE(Markers().empty());
}

// Reporting is cumulative: 1999 clovers report the first three achievements, not just the highest,
// and 199 is one short of the first. The list is cleared per case because opening the bar does the
// reporting.
TEST_F(UITopbarTest, CloverAchievementsReportEveryThresholdReached) {
  const std::pair<int, std::vector<kACHIEVEMENT>> cases[] = {
      {199, {}},
      {200, {kACHIEVEMENT::LuckyFourLeafClover_1}},
      {1999,
       {kACHIEVEMENT::LuckyFourLeafClover_1, kACHIEVEMENT::LuckyFourLeafClover_2,
        kACHIEVEMENT::LuckyFourLeafClover_3}},
      {5000,
       {kACHIEVEMENT::LuckyFourLeafClover_1, kACHIEVEMENT::LuckyFourLeafClover_2,
        kACHIEVEMENT::LuckyFourLeafClover_3, kACHIEVEMENT::LuckyFourLeafClover_4,
        kACHIEVEMENT::LuckyFourLeafClover_5}},
  };
  for (const auto& [clovers, expected] : cases) {
    SCOPED_TRACE(clovers);
    achievements.clear();
    gm().Pop<UITopbar>();
    ASSERT_NE(Open(3, -1, -1, 0, 5, clovers), nullptr);
    EXPECT_EQ(achievements, expected);
  }
}

// The marker is used straight from the pool, without a top bar. A negative amount keeps its sign
// in the label, and disposing returns the object to the pool's idle set instead of destroying it.
TEST_F(UITopbarTest, AssetDirectionShowsTheItemSpriteAndSignedAmount) {
  auto* marker = PoolManager::Instance().Pop<UIAssetDirection>();
  ASSERT_NE(marker, nullptr);
  marker->UpdateUI(Constants::kITEM_CLOVER, -30);
  EXPECT_TRUE(marker->gameObject().activeSelf());
  EXPECT_EQ(marker->Icon()->spriteName(), "ITEM_2000");
  EXPECT_EQ(marker->Label()->text(), "-30");
  EXPECT_GT(marker->Icon()->width, 0);
  marker->DisposeObject();
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIAssetDirection>(), 1U);
}

}  // namespace
}  // namespace Vantor::testing
