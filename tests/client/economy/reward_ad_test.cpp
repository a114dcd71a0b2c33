// The lobby's free-clover badge over the demo content and the backend: when it shows, what the
// tutorial's codes do, and what a watched, a skipped and an unanswered video leave behind.

#include <gtest/gtest.h>

#include <regex>

#include "client/data/constants.h"
#include "client/economy/ui_random_reward_ad.h"
#include "tests/client/economy/economy_fixture.h"

namespace Vantor::testing {
namespace {

using kNOTIFY = UIRandomRewardAd::kNOTIFY;

// Follows the free-clover badge from a signed-in user to the reward the backend stores.
// SignInWatched sets when the last offer was, Push then opens the badge with a stub in place of
// the video, and OnBtnShowAd leads to the question or straight to the video. Tests wait with
// Settle before they compare clovers and the stored time, because the reward passes through the
// backend. The sign-in comes before Push in each test, as the badge takes its remaining delay from
// that data.
constexpr std::int64_t kMinute = 60'000;

class RewardAdTest : public EconomyTest {
 protected:
  // The demo waits 1800 s between offers and pays 5 clovers.
  void SignInWatched(std::int64_t agoMs, const std::string& items = R"({"2000": 30})") {
    // A negative age stores 0, which stands for never offered. Otherwise the age is taken off the
    // server's time: ten minutes ago uses up 600 of the 1800 seconds and leaves 1200.
    const std::int64_t last = agoMs < 0 ? 0 : server_ms_.load() - agoMs;
    SignInWith(R"("ROUND": {"MAIN_INDEX": 3}, "ITEM": )" + items + R"(, "SHOW_SD_RV_DT": )" + std::to_string(last));
  }
  UIRandomRewardAd* Push() {
    auto* badge = gm().Push<UIRandomRewardAd>(Constants::kPREFAB_UI_AD_RANDOM_REWARD);
    EXPECT_NE(badge, nullptr);
    // EXPECT_NE doesn't end the method, so a failed push still gets here and must not be
    // dereferenced.
    if (badge != nullptr) {
      // The stub answers inside the call, so no frames pass between the start of a video and its
      // result.
      badge->m_Services.showRewardedVideo = [this](std::function<void(bool)> done) {
        ++videos_;
        done(watch_);
      };
    }
    return badge;
  }
  int Clovers() const { return dm().GetItemCount(Constants::kITEM_CLOVER); }
  // Plays the offer through its Yes and checks what the backend stored.
  void PlayOffer(bool watched) {
    SignInWatched(-1);
    watch_ = watched;
    UIRandomRewardAd* badge = Push();
    ASSERT_NE(badge, nullptr);
    Frames(1);
    ASSERT_TRUE(badge->IsRootShown());
    badge->OnBtnShowAd();
    ASSERT_TRUE(PopupShown()) << "the offer is asked first";
    EXPECT_EQ(popup_->Message(), Bundle(UIRandomRewardAd::kTEXT_OFFER));
    popup_->OnBtnYes();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(videos_, 1);
    EXPECT_EQ(Clovers(), watched ? 35 : 30);
    // The time of the offer is renewed for a skipped video too; only the clovers depend on watch_.
    EXPECT_NEAR(static_cast<double>(user().SHOW_SD_RV_DT), static_cast<double>(server_ms_.load()), 5000);
    EXPECT_FALSE(badge->IsRootShown());
    EXPECT_NEAR(badge->RemainTime(), 1800, 5) << "hidden for the next full delay";
    EXPECT_EQ(Records(), FreshRecords());
  }
  bool watch_ = true;
  int videos_ = 0;
};

TEST_F(RewardAdTest, TheBadgeWaitsOutTheDelayInFrameTimeThenShowsOneOfEightPictures) {
  SignInWatched(10 * kMinute);
  UIRandomRewardAd* badge = Push();
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->IsRootShown());
  // The client's clock runs on from the sign-in's server time, so the real seconds the sign-in
  // took (several under the sanitizer) are already gone from the delay.
  EXPECT_LE(badge->RemainTime(), 1200.5);
  EXPECT_GT(badge->RemainTime(), 1190);
  EXPECT_FALSE(badge->TopCheckable);
  EXPECT_FALSE(badge->EscapeEvent);
  SetFrameTime(1.0);
  // Stops five seconds short of the end, and the ten seconds run next pass it by about five. The
  // margin keeps rounding to whole one-second frames from deciding the result.
  RunSeconds(badge->RemainTime() - 5.0);
  EXPECT_FALSE(badge->IsRootShown()) << "counted in frame time, not read from the clock again";
  RunSeconds(10);
  ASSERT_TRUE(badge->IsRootShown());
  const auto* sprite = badge->gameObject().transform().Find("Root/Badge")->gameObject().GetComponent<engine::UISprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(std::regex_match(sprite->spriteName(), std::regex("maincloverad_[1-8]"))) << sprite->spriteName();
}

TEST_F(RewardAdTest, NeverOfferedShowsOnTheFirstFrameAndTheTutorialPausesAndShowsIt) {
  SignInWatched(-1);
  UIRandomRewardAd* badge = Push();
  ASSERT_NE(badge, nullptr);
  Frames(1);
  EXPECT_TRUE(badge->IsRootShown());

  // Hiding also pauses. The delay has already run out here, so without the pause the next frame
  // could show the badge again.
  badge->Notify(kNOTIFY::HideRoot);
  EXPECT_FALSE(badge->IsRootShown());
  EXPECT_TRUE(badge->IsPause());
  Frames(5);
  EXPECT_FALSE(badge->IsRootShown()) << "paused: the count does not bring it back";
  badge->Notify(kNOTIFY::ShowRoot);
  EXPECT_TRUE(badge->IsRootShown());
  EXPECT_FALSE(badge->IsPause());
}

TEST_F(RewardAdTest, AVideoWatchedToTheEndPaysCloversAndRestartsTheDelay) { PlayOffer(true); }

TEST_F(RewardAdTest, ASkippedVideoPaysNothingButRestartsTheDelay) { PlayOffer(false); }

TEST_F(RewardAdTest, NoAnswerMeansNoVideoAndTheRemoveAdsOwnerIsNotAsked) {
  // With item 3103 owned the touch goes straight to the video, so one is counted though no popup
  // was answered.
  SignInWatched(-1, R"({"2000": 30, "3103": 1})");
  UIRandomRewardAd* badge = Push();
  ASSERT_NE(badge, nullptr);
  Frames(1);
  badge->OnBtnShowAd();
  EXPECT_FALSE(PopupShown());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(videos_, 1);
  EXPECT_EQ(Clovers(), 35);
}

TEST_F(RewardAdTest, DecliningTheOfferPlaysNothingAndChangesNothing) {
  SignInWatched(-1);
  UIRandomRewardAd* badge = Push();
  ASSERT_NE(badge, nullptr);
  Frames(1);
  badge->OnBtnShowAd();
  ASSERT_TRUE(PopupShown());
  popup_->OnBtnNo();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(videos_, 0);
  EXPECT_TRUE(badge->IsRootShown());
  // Declining leaves the stored time at 0, so the offer stays up, whereas a skipped video starts a
  // new delay.
  EXPECT_EQ(user().SHOW_SD_RV_DT, 0);
}

TEST_F(RewardAdTest, ARewardTheBackendNeverGotLeavesTheBadgeUpForAnotherTry) {
  SignInWatched(-1, R"({"2000": 30, "3103": 1})");
  UIRandomRewardAd* badge = Push();
  ASSERT_NE(badge, nullptr);
  Frames(1);
  // With no retry delays the failed request gives up at once, and the wait for IsBusy below stays
  // short.
  nm().SetRetryDelays({});
  // The port has to be read before the service is destroyed; the new service is built from config_
  // and must listen where the client still calls.
  config_.port = service_->port();
  service_.reset();
  badge->OnBtnShowAd();
  ASSERT_TRUE(FramesUntil([&] { return !badge->IsBusy(); }));
  EXPECT_TRUE(badge->IsRootShown());
  EXPECT_EQ(Clovers(), 30);
  if (PopupShown()) popup_->OnBtnConfirm();
  // Back on the same address, with the same data.
  service_ = std::make_unique<backend::Service>(config_, [this] { return server_ms_.load(); });
  ASSERT_TRUE(service_->Start());
  Frames(1);
  badge->OnBtnShowAd();
  ASSERT_TRUE(Settle());
  // The second try plays a second video, but only the reward that reached the backend counts: 30 +
  // 5 = 35.
  EXPECT_EQ(videos_, 2);
  EXPECT_EQ(Clovers(), 35);
}

}  // namespace
}  // namespace Vantor::testing
