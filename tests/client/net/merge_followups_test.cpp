// What runs after an update answer is merged: achievements by the merged counts, and the
// new-evidence mark.

#include <gtest/gtest.h>

#include "client/core/preference_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

using A = kACHIEVEMENT;

// Feeds update answers straight into ResUpdateUserData and checks what the merge sets off:
// achievement reports and the stored evidence mark. SetUp loads an empty account and points the
// report hook at a list, which Merge clears before each answer, so its result holds one answer's
// reports. The account is not reloaded between the answers of a test.
class MergeFollowUpTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(DataManager::Instance().SetUserData("{}"));
    NetworkManager::Instance().Hooks().reportAchievement = [this](A a) { reported.push_back(a); };
  }
  std::vector<A> Merge(const char* answer) {
    reported.clear();
    NetworkManager::Instance().ResUpdateUserData(answer);
    return reported;
  }
  std::vector<A> reported;
};

TEST_F(MergeFollowUpTest, AchievementsFollowTheMergedCounts) {
  struct Case {
    const char* answer;
    std::vector<A> expected;
  };
  // A count that has passed several steps reports each of them: 6 gives the first two, 9 gives
  // three. In the last row 900 keys are held but none spent, and nothing is reported.
  const Case cases[] = {
      {R"({"COMPLETE_BAD_ENDING_COUNT": 2})", {}},
      {R"({"COMPLETE_BAD_ENDING_COUNT": 6})", {A::WrongChoice_1, A::WrongChoice_2}},
      {R"({"COMPLETE_BAD_ENDING_COUNT": 9})", {A::WrongChoice_1, A::WrongChoice_2, A::WrongChoice_3}},
      {R"({"CONSUME_ITEM": {"1000": 29}})", {}},
      {R"({"CONSUME_ITEM": {"1000": 70}})", {A::TheKeyToOpeningTheTruth_1, A::TheKeyToOpeningTheTruth_2}},
      {R"({"ITEM": {"1000": 900}})", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Merge(c.answer), c.expected) << c.answer;

  // Completed bad endings count on their own, and all of the story's give the last one.
  int completed = 5;
  // The merged count of 1 is too low to report anything by itself, so WrongChoice_4 has to come
  // from this hook. It reads `completed` by reference, so the later change to 6, equal to the
  // story's total, adds WrongChoice_5.
  NetworkManager::Instance().Hooks().completeEndingCount = [&](int type) {
    return type == 94 ? completed : 0;
  };
  NetworkManager::Instance().Hooks().storyBadEndingCount = [] { return 6; };
  EXPECT_EQ(Merge(R"({"COMPLETE_BAD_ENDING_COUNT": 1})"), std::vector<A>{A::WrongChoice_4});
  completed = 6;
  EXPECT_EQ(Merge(R"({"COMPLETE_BAD_ENDING_COUNT": 1})"),
            (std::vector<A>{A::WrongChoice_4, A::WrongChoice_5}));
}

TEST_F(MergeFollowUpTest, NewEvidenceSetsTheLobbyMark) {
  auto& prefs = PreferenceManager::Instance();
  // Owning evidence leaves the mark at 0; an EVIDENCE_PREV entry is what raises it.
  Merge(R"({"EVIDENCE": {"7001": 1}})");
  EXPECT_EQ(prefs.LoadInt(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY), 0);
  Merge(R"({"EVIDENCE_PREV": {"7001": 1}})");
  EXPECT_EQ(prefs.LoadInt(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY), 1);
  EXPECT_TRUE(DataManager::Instance().HasEvidencePrev(7001));
}

}  // namespace
}  // namespace Vantor
