/*
 * Checks which achievements reach the simulated services, and when. AchievementRules turns a game
 * event into the achievements it earns, the manager sends those that are in its list and not yet
 * complete, and Progress reads back what the services recorded. Answers come on a later frame, so
 * a request is followed by Frames before its result is read. A test either sets the signed-in
 * account itself or leaves it unset, so that the first report brings up the account picker.
 */
#include "client/bridges/achievement_manager.h"

#include <map>

#include "client/bridges/bridge_services.h"
#include "client/data/achievement_rules.h"
#include "client/data/story_kinds.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

class AchievementTest : public BridgeTest {
 protected:
  // Every achievement name with the id "id-<name>", as sign-in hands them over.
  void Init() {
    // The two lists run in parallel: the id at a position belongs to the name at the same
    // position.
    std::vector<std::string> keys;
    std::vector<std::string> ids;
    for (const auto& e : engine::EnumInfo<kACHIEVEMENT>().entries()) {
      keys.emplace_back(e.name);
      ids.push_back("id-" + std::string(e.name));
    }
    AchievementManager::Instance().Initialization(keys, ids);
    Frames(1);
  }
  engine::AchievementsSimulator& Services() { return BridgeServices::Instance().Achievements(); }
  std::map<std::string, double> Progress() {
    std::map<std::string, double> out;
    std::optional<std::vector<engine::AchievementState>> list;
    Services().LoadAchievements([&](auto l) { list = std::move(l); });
    Frames(1);
    // If no list has arrived after the frame, the map stays empty.
    if (list) {
      for (const auto& a : *list) out[a.id] = a.percent;
    }
    return out;
  }
};

TEST_F(AchievementTest, AThousandCloversReportsTheFirstThreeAndSkipsCompleteOnes) {
  Services().SetSignedInAccount("player-1");
  Init();
  auto& manager = AchievementManager::Instance();
  ASSERT_EQ(manager.List().size(), 30U);
  // 500 clovers pass the first two marks and not the third, which the 1000 further down reaches.
  manager.ReportAll(AchievementRules::CloverCount(500));
  Frames(1);
  auto progress = Progress();
  EXPECT_EQ(progress["id-LuckyFourLeafClover_1"], 100);
  EXPECT_EQ(progress["id-LuckyFourLeafClover_2"], 100);
  EXPECT_EQ(progress["id-LuckyFourLeafClover_3"], 0);

  // Skipped ones send nothing: an id the services no longer define would log a refusal if sent.
  engine::ResetLogCounts();
  Services().Define({"id-LuckyFourLeafClover_3"});
  manager.ReportAll(AchievementRules::CloverCount(1000));
  Frames(1);
  EXPECT_EQ(engine::LogWarningCount(), 0);
  EXPECT_EQ(Progress()["id-LuckyFourLeafClover_3"], 100);
  EXPECT_EQ(Services().account(), "player-1");
}

TEST_F(AchievementTest, NestedThresholdsAndAnIdTheServicesDidNotReturn) {
  Services().Define({"id-RightChoice_1", "id-RightChoice_3", "id-HiddenStory_1", "id-HiddenStory_2",
                     "id-HiddenStory_3", "id-BuyCharacter_1", "id-MomentOfChoice_1", "id-MomentOfChoice_2"});
  Services().SetSignedInAccount("player-1");
  Init();
  auto& manager = AchievementManager::Instance();
  EXPECT_EQ(manager.List().size(), 8U);  // only what the services returned
  engine::ResetLogCounts();
  manager.ReportAll(AchievementRules::EndingReset(StoryKind::kNormalEnding, 5, 4));  // RightChoice_2 was not returned
  // Three finished side stories earn the first two HiddenStory marks, while the third stays at 0.
  manager.ReportAll(AchievementRules::SideStoryFinished(3));
  manager.ReportAll(AchievementRules::CharacterBought(4));  // BuyCharacter_4 was not returned either: never sent
  manager.ReportAll(AchievementRules::ChoiceTaken(0, 0));  // no image choices known: only the first
  Frames(1);
  EXPECT_EQ(engine::LogWarningCount(), 0);
  // The checks use at() and not [], so an id missing from the services' list fails the test where
  // [] would read it as 0.
  const auto progress = Progress();
  EXPECT_EQ(progress.at("id-RightChoice_1"), 100);
  EXPECT_EQ(progress.at("id-RightChoice_3"), 0);  // four collected is not more than four
  EXPECT_EQ(progress.at("id-HiddenStory_1"), 100);
  EXPECT_EQ(progress.at("id-HiddenStory_2"), 100);
  EXPECT_EQ(progress.at("id-HiddenStory_3"), 0);
  EXPECT_EQ(progress.at("id-BuyCharacter_1"), 100);
  EXPECT_EQ(progress.at("id-MomentOfChoice_1"), 100);
  EXPECT_EQ(progress.at("id-MomentOfChoice_2"), 0);
}

TEST_F(AchievementTest, ARefusedSignInIsAskedOnceAndSilencesTheRun) {
  Init();
  // The player turns the sign-in down when the picker comes up.
  pickAccount = false;
  auto& manager = AchievementManager::Instance();
  manager.ReportAll(AchievementRules::CloverCount(1000));  // three reports, one prompt
  Frames(1);
  EXPECT_EQ(pickerShown, 1);
  EXPECT_TRUE(manager.IsCancelAuthenticate());
  // The picker would now give an account, so a count that stays at 1 shows that the manager no
  // longer asks.
  pickAccount = true;
  manager.ReportAll(AchievementRules::CloverCount(2000));
  manager.ReportProgress(kACHIEVEMENT::CorrectResult);
  Frames(1);
  EXPECT_EQ(pickerShown, 1);
  EXPECT_FALSE(Services().IsSignedIn());
}

TEST_F(AchievementTest, ALateSignInLoadsTheListAndReportsWhatWaited) {
  // No account is signed in at this point, so the list cannot be loaded yet and the report below
  // has to wait for it.
  Init();
  auto& manager = AchievementManager::Instance();
  manager.ReportAll(AchievementRules::EndingReset(StoryKind::kHappyEnding, 0, 0));
  // More than one frame is allowed here: the report first brings up the sign-in, then the list is
  // loaded, and only then is the waiting report sent.
  Frames(3);
  EXPECT_EQ(pickerShown, 1);
  EXPECT_EQ(lastProvider, "playgames.google.com");
  EXPECT_EQ(Progress()["id-CorrectResult"], 100);
  manager.ShowAchievementUI();
  Frames(1);
  EXPECT_EQ(Services().screensShown(), 1);
}

}  // namespace
}  // namespace Vantor::testing
