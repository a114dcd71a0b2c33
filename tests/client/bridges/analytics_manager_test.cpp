/*
 * Checks which of the two simulated services, facebook and firebase, receive an analytics call,
 * and with what names, values and parameters. A test calls Mark, triggers calls on the
 * AnalyticsManager singleton and then reads through Take what the shared simulator recorded for
 * one service. Facebook takes events only after it has been initialised, so tests that expect
 * something there run StartFacebook first. The position in seen_ is what separates one step's
 * events from those recorded before it.
 */
#include "client/bridges/analytics_manager.h"

#include <string>
#include <vector>

#include "client/bridges/bridge_services.h"
#include "client/bridges/vt_facebook.h"
#include "client/data/data_manager.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

// An expected event. The value is compared on the facebook side only, since the firebase copy must
// carry none.
struct Sent {
  std::string name;
  double value;
};

class AnalyticsTest : public BridgeTest {
 protected:
  // The frame lets the initialisation complete before the check. A failed ASSERT in a helper
  // leaves only the helper, so the calling test would still run on.
  void StartFacebook() {
    Fablemint::VtFacebook::Instance().Initialization("100000000000001", "desktop-app",
                                                     "https://example.org/page");
    Frames(1);
    ASSERT_TRUE(Fablemint::VtFacebook::Instance().IsInitialized());
  }
  // The events of one service since the last call, in order (the SDK's activation left out).
  std::vector<engine::AnalyticsEvent> Take(const std::string& service) {
    std::vector<engine::AnalyticsEvent> out;
    const auto all = BridgeServices::Instance().Analytics().ReadAll();
    // Reading does not move seen_, so both services can be asked about the same step; only Mark
    // moves it on.
    for (std::size_t i = seen_; i < all.size(); ++i) {
      if (all[i].service == service && all[i].name != "fb_mobile_activate_app") out.push_back(all[i]);
    }
    return out;
  }
  // The length is that of the joint list of both services, so one mark serves for either.
  void Mark() { seen_ = BridgeServices::Instance().Analytics().ReadAll().size(); }
  static std::vector<std::string> Names(const std::vector<engine::AnalyticsEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }

  // Zero until the first Mark, so a test that never marks reads everything recorded.
  std::size_t seen_ = 0;
};

TEST_F(AnalyticsTest, PlainEventsReachBothServicesWithTheirNamesAndValues) {
  StartFacebook();
  AnalyticsManager::Instance().Initialization("uuid-7");
  auto& analytics = AnalyticsManager::Instance();
  // Each case is one call with the complete, ordered list of events it must cause on both
  // services. FinishStory with a normal ending and 3, for example, gives Ending_Normal3 and then
  // Ending. An empty list means that nothing may be sent: MultipleRounds reports (1, 4), but
  // neither (0, 4) nor (2, 3).
  const struct {
    std::function<void()> send;
    std::vector<Sent> expected;
  } cases[] = {
      {[&] { analytics.FinishStory(AnalyticsManager::kSTORY_HIDDEN_ENDING, "", 0); },
       {{"Ending_Hidden", 15}, {"Ending", 0}}},
      {[&] { analytics.FinishStory(AnalyticsManager::kSTORY_HAPPY_ENDING, "", 0); },
       {{"Ending_Happy", 10}, {"Ending", 0}}},
      {[&] { analytics.FinishStory(AnalyticsManager::kSTORY_NORMAL_ENDING, "", 3); },
       {{"Ending_Normal3", 0}, {"Ending", 0}}},
      {[&] { analytics.FinishStory(AnalyticsManager::kSTORY_MAIN, "DIRECTION_MAIN_07", 0); },
       {{"Episode07_clear", 0}}},
      {[&] { analytics.StartStory(AnalyticsManager::kSTORY_PROLOGUE); }, {{"Prologue_start", 0}}},
      {[&] { analytics.Purchase("clover_pack_1", true); },
       {{"First_purchase", 2},
        {"First_purchase_clover_pack_1", 0},
        {"Cash_purchase", 0},
        {"Cash_purchase_clover_pack_1", 0}}},
      {[&] { analytics.Purchase("key_pack", false); }, {{"Cash_purchase", 0}, {"Cash_purchase_key_pack", 0}}},
      {[&] { analytics.AdClickFreeClover(); }, {{"Adclick_freeclover", 0.01}}},
      {[&] { analytics.FirstCloverUse(); }, {{"First_clover_use", 0.1}}},
      {[&] { analytics.BuyEpisode(3, 2); }, {{"Episode_MyeongHwi_2", 0}}},
      {[&] { analytics.ChangeCharacter(2); }, {{"Change_character_2", 0}}},
      {[&] { analytics.MultipleRounds(1, 4); }, {{"Multiple_rounds", 0}}},
      {[&] { analytics.MultipleRounds(0, 4); }, {}},
      {[&] { analytics.MultipleRounds(2, 3); }, {}},
  };
  for (const auto& c : cases) {
    Mark();
    c.send();
    const auto facebook = Take("facebook");
    const auto firebase = Take("firebase");
    // The sizes must agree before the loop indexes the lists, or a missing event would be read
    // past the end.
    ASSERT_EQ(facebook.size(), c.expected.size());
    ASSERT_EQ(firebase.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(facebook[i].name, c.expected[i].name);
      ASSERT_TRUE(facebook[i].value.has_value());
      // Values such as 0.01 and 0.1 have no exact binary form, hence the tolerance.
      EXPECT_NEAR(*facebook[i].value, c.expected[i].value, 1e-6);
      EXPECT_EQ(firebase[i].name, c.expected[i].name);
      // A facebook value of 0 is still a value that is present, while the firebase event must have
      // none at all.
      EXPECT_FALSE(firebase[i].value.has_value());
      EXPECT_TRUE(firebase[i].params.empty());
      EXPECT_EQ(firebase[i].user, "uuid-7");
    }
  }
}

TEST_F(AnalyticsTest, ParameterisedEventsGoToTheAnalyticsServiceOnly) {
  StartFacebook();
  Mark();
  AnalyticsManager::Instance().Select(AnalyticsManager::kTYPE::SELECT_IMG_PURCHASE, "DIRECTION_MAIN_02", 12,
                                      1203, 1);
  AnalyticsManager::Instance().Share(AnalyticsManager::kTYPE::SHARE_TWITTER, 9103, true);
  AnalyticsManager::Instance().Impression("RV_Impression");
  // Facebook is running here, so the empty list shows that these calls bypass it and were not just
  // dropped for want of a start.
  EXPECT_TRUE(Take("facebook").empty());
  const auto firebase = Take("firebase");
  ASSERT_EQ(firebase.size(), 3U);
  EXPECT_EQ(firebase[0].name, "SELECT_IMG_PURCHASE");
  EXPECT_EQ(firebase[0].params,
            nlohmann::json({{"NAME", "DIRECTION_MAIN_02"}, {"INDEX", 12}, {"SELECT", 1203}, {"ROUND", 1}}));
  EXPECT_EQ(firebase[1].name, "SHARE_TWITTER");
  // The flag true arrives as the number 1 under REWARD_COUNT.
  EXPECT_EQ(firebase[1].params, nlohmann::json({{"NAME", 9103}, {"REWARD_COUNT", 1}}));
  EXPECT_EQ(firebase[2].name, "RV_Impression");
}

TEST_F(AnalyticsTest, BoughtOutfitsAreNamedByTheirOwnerAndUnknownOnesSkipped) {
  StartFacebook();
  auto& table = DataManager::Instance().m_ListOfClothesData;
  table.push_back({});
  table.back().INDEX = 301;
  table.back().CHAR_CODE = 1;
  table.push_back({});
  table.back().INDEX = 402;
  table.back().CHAR_CODE = 4;
  Mark();
  // The keys are outfit indexes as text. 301 and 402 are in the table, 999 is not and x is no
  // number, so four entries give two events, named after the owner codes 1 and 4.
  AnalyticsManager::Instance().BuyClothes({{"301", 1700000000000LL}, {"999", 1}, {"x", 1}, {"402", 1}});
  const auto facebook = Take("facebook");
  EXPECT_EQ(Names(facebook), (std::vector<std::string>{"Clover_clothes_Sehui", "Clover_clothes_LeeGeonuk"}));
  // The fallback of -1 turns a missing value into a failed comparison.
  for (const auto& e : facebook) EXPECT_NEAR(e.value.value_or(-1), 3.0, 1e-9);
}

TEST_F(AnalyticsTest, FacebookEventsBeforeItsStartAreDropped) {
  AnalyticsManager::Instance().UseKey();
  EXPECT_TRUE(Take("facebook").empty());
  EXPECT_EQ(Names(Take("firebase")), std::vector<std::string>{"Use_key"});
}

}  // namespace
}  // namespace Vantor::testing
