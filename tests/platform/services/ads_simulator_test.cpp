/*
 * Drives the ad simulator through initialising, loading and showing, with time moved by hand
 * through Tick. The listener turns callbacks into a list of event names, and a scripted presenter
 * holds on to each ad's answer until the test calls Finish, so the order of events can be compared
 * exactly. A video can be shown only after Initialize and LoadRewarded have each been given time
 * to complete, and each showing uses up the loaded ad. A watched video also hands over a proof,
 * signed when the configuration holds a key.
 */
#include "platform/services/ads_simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/signed_record.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_keys.h"

namespace engine {
namespace {

using testing_keys::kServicePrivate;
using testing_keys::kServicePublic;

// Answers every ad with the outcome the test picks.
class ScriptedPresenter : public AdPresenter {
 public:
  // Stores the answer instead of giving it, so the ad stays open until Finish. Only one is kept: a
  // second ad shown before that would replace it.
  void Present(const AdPresentation& ad, std::function<void(AdOutcome)> done) override {
    shown.push_back(ad);
    pending = std::move(done);
  }
  void SetBannerVisible(const std::string& /*unit*/, bool visible) override { banner = visible; }
  // Empties pending before the call, so an ad presented from within the callback is not wiped
  // afterwards. Calling it with no ad open throws std::bad_function_call.
  void Finish(AdOutcome outcome) { std::exchange(pending, nullptr)(outcome); }

  std::vector<AdPresentation> shown;
  std::function<void(AdOutcome)> pending;
  bool banner = false;
};

class AdsSimulatorTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdsListener l;
    l.initialized = [this] { events.push_back("initialized"); };
    l.rewardedLoaded = [this](const std::string& u) { events.push_back("loaded " + u); };
    l.rewardedLoadFailed = [this](const std::string& u, int) { events.push_back("load failed " + u); };
    l.rewardedDisplayed = [this](const std::string&) { events.push_back("displayed"); };
    l.rewardReceived = [this](const std::string&, const std::string& proof) {
      events.push_back("reward");
      proofs.push_back(proof);
    };
    l.rewardedHidden = [this](const std::string&) { events.push_back("hidden"); };
    l.rewardedDisplayFailed = [this](const std::string&, int) { events.push_back("display failed"); };
    ads.SetListener(l);
    ads.SetPresenter(&presenter);
  }
  // The order matters: the first Tick completes the initialising that loading depends on, the
  // second completes the load. For a unit without fill this ends in a failed load.
  void Ready(const std::string& unit) {
    ads.Initialize("key");
    ads.Tick(1);
    ads.LoadRewarded(unit);
    ads.Tick(1);
  }

  // Must stay above the simulator, which is built from it, as members are initialised in the order
  // they are declared. Loading "empty-unit" fails, and 15 is the length in seconds the presenter
  // is given.
  AdsConfig config{0.2, 0.5, 5, 15, {"empty-unit"}, {}, kServicePrivate};
  AdsSimulator ads{config};
  ScriptedPresenter presenter;
  std::vector<std::string> events;
  std::vector<std::string> proofs;
};

TEST_F(AdsSimulatorTest, ASkippedVideoGivesNoRewardAndAWatchedOneDoes) {
  Ready("rv");
  ads.ShowRewarded("rv");
  ASSERT_EQ(presenter.shown.size(), 1U);
  EXPECT_EQ(presenter.shown[0].seconds, 15);
  presenter.Finish(AdOutcome::Skipped);
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded rv", "displayed", "hidden"}));
  EXPECT_FALSE(ads.IsRewardedReady("rv"));  // used up

  events.clear();
  // Even a skipped video is spent, so another must be loaded before the next showing.
  ads.LoadRewarded("rv");
  ads.Tick(0.6);
  ads.ShowRewarded("rv");
  presenter.Finish(AdOutcome::Completed);
  // The reward comes while the ad is still open, before "hidden".
  EXPECT_EQ(events, (std::vector<std::string>{"loaded rv", "displayed", "reward", "hidden"}));
}

TEST_F(AdsSimulatorTest, EachWatchedVideoIsProvenOnceForTheUserTheGameSet) {
  Ready("rv");
  for (const char* user : {"player-1", "player-2"}) {
    ads.SetUserId(user);
    ads.LoadRewarded("rv");
    ads.Tick(1);
    ads.ShowRewarded("rv");
    presenter.Finish(AdOutcome::Completed);
  }
  ASSERT_EQ(proofs.size(), 2U);
  // Checked with the public half of the key the simulator signs with.
  const auto first = signed_record::Verify(proofs[0], kServicePublic);
  const auto second = signed_record::Verify(proofs[1], kServicePublic);
  ASSERT_TRUE(first && second);
  EXPECT_EQ((*first)["account"], "player-1");
  EXPECT_EQ((*second)["account"], "player-2");
  EXPECT_EQ((*first)["unit"], "rv");
  EXPECT_NE((*first)["id"], (*second)["id"]) << "each video has a proof of its own";

  // Without a signing key the reward still comes, with nothing to prove it.
  AdsSimulator unsigned_ads(AdsConfig{0.2, 0.5, 5, 15, {}, {}, {}});
  AdsListener l;
  // The other callbacks stay empty, and the simulator has to get past them on the way to the
  // reward. It shares the list of proofs, so its own is the third.
  l.rewardReceived = [this](const std::string&, const std::string& proof) { proofs.push_back(proof); };
  unsigned_ads.SetListener(l);
  unsigned_ads.SetPresenter(&presenter);
  unsigned_ads.Initialize("key");
  unsigned_ads.Tick(1);
  unsigned_ads.LoadRewarded("rv");
  unsigned_ads.Tick(1);
  unsigned_ads.ShowRewarded("rv");
  presenter.Finish(AdOutcome::Completed);
  ASSERT_EQ(proofs.size(), 3U);
  EXPECT_EQ(proofs[2], "");
}

TEST_F(AdsSimulatorTest, NothingPlaysWithoutAKeyAFillOrAPresenter) {
  ads.Initialize("");
  // With an empty key no amount of time completes the initialising, and showing fails without a
  // "displayed".
  ads.Tick(5);
  EXPECT_FALSE(ads.IsInitialized());
  ads.ShowRewarded("rv");
  EXPECT_EQ(events, std::vector<std::string>{"display failed"});

  events.clear();
  // The refused attempt above does not stand in the way of a later one with a key.
  Ready("empty-unit");
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "load failed empty-unit"}));

  events.clear();
  ads.LoadRewarded("rv");
  ads.Tick(1);
  // Taken away after the load, so a ready ad fails for want of a presenter alone.
  ads.SetPresenter(nullptr);
  ads.ShowRewarded("rv");
  EXPECT_EQ(events, (std::vector<std::string>{"loaded rv", "display failed"}));
}

TEST_F(AdsSimulatorTest, AnAnswerAfterTheSimulatorIsGoneIsDropped) {
  auto owned = std::make_unique<AdsSimulator>(config);
  owned->SetPresenter(&presenter);
  owned->Initialize("key");
  owned->Tick(1);
  owned->LoadRewarded("rv");
  owned->Tick(1);
  owned->ShowRewarded("rv");
  // The ad is still open here: the presenter holds a callback whose simulator no longer exists.
  owned.reset();
  presenter.Finish(AdOutcome::Completed);  // must not touch the freed simulator (the sanitizer build sees it)
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
