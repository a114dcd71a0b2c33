/*
 * Calls the achievement rules with chosen counts and checks which achievements come back. The
 * calls run while the case table is being built, so a row already holds a finished list and the
 * loop only compares. No fixture or stored progress is set up here, because the rules get their
 * numbers as arguments.
 */
#include "client/data/achievement_rules.h"

#include <gtest/gtest.h>

#include "client/data/story_kinds.h"

namespace Vantor {
namespace {

using K = kACHIEVEMENT;
using AchievementRules::List;

// One finished call: got is what the rule returned when the row was built, and want is the
// complete expected list, so an extra achievement fails as surely as a missing one.
struct Case {
  const char* what;
  List got;
  List want;
};

// A result holds the lower thresholds as well as the newest one: 1000 clovers give three entries,
// while 199 give none. Seven and eight profiles stand on either side of one threshold.
TEST(AchievementRulesTest, EachEventReachesItsThresholds) {
  const Case cases[] = {
      {"first choice", AchievementRules::ChoiceTaken(0, 3), {K::MomentOfChoice_1}},
      {"every image choice", AchievementRules::ChoiceTaken(3, 3), {K::MomentOfChoice_1, K::MomentOfChoice_2}},
      {"no image choices known", AchievementRules::ChoiceTaken(0, 0), {K::MomentOfChoice_1}},
      {"199 clovers", AchievementRules::CloverCount(199), {}},
      {"1000 clovers",
       AchievementRules::CloverCount(1000),
       {K::LuckyFourLeafClover_1, K::LuckyFourLeafClover_2, K::LuckyFourLeafClover_3}},
      {"two normal endings",
       AchievementRules::EndingReset(StoryKind::kNormalEnding, 2, 0),
       {K::RightChoice_1}},
      {"four normal endings, five collected",
       AchievementRules::EndingReset(StoryKind::kNormalEnding, 4, 5),
       {K::RightChoice_1, K::RightChoice_2, K::RightChoice_3}},
      {"happy ending", AchievementRules::EndingReset(StoryKind::kHappyEnding, 0, 0), {K::CorrectResult}},
      {"hidden ending", AchievementRules::EndingReset(StoryKind::kHiddenEnding, 0, 0), {K::PerfectResult}},
      {"three bad endings", AchievementRules::BadEndings(3, 0, 0), {K::WrongChoice_1}},
      {"every bad ending of the story",
       AchievementRules::BadEndings(9, 5, 5),
       {K::WrongChoice_1, K::WrongChoice_2, K::WrongChoice_3, K::WrongChoice_4, K::WrongChoice_5}},
      {"bad endings of a story not known", AchievementRules::BadEndings(0, 0, 0), {}},
      {"70 keys",
       AchievementRules::KeysSpent(70),
       {K::TheKeyToOpeningTheTruth_1, K::TheKeyToOpeningTheTruth_2}},
      {"no side story", AchievementRules::SideStoryFinished(0), {}},
      {"three side stories", AchievementRules::SideStoryFinished(3), {K::HiddenStory_1, K::HiddenStory_2}},
      {"four characters", AchievementRules::CharacterBought(4), {K::BuyCharacter_1, K::BuyCharacter_4}},
      {"every character",
       AchievementRules::CharacterBought(8),
       {K::BuyCharacter_1, K::BuyCharacter_4, K::BuyCharacter_All}},
      {"seven profiles", AchievementRules::ProfileOpened(7), {}},
      {"every profile", AchievementRules::ProfileOpened(8), {K::WhoIsTheKiller}},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed text tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
}  // namespace Vantor
