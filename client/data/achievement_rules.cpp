/*
 * Turns progress counters into the list of achievements they reach, keeping no state between
 * calls. Counters with evenly shaped steps go through Reached and a threshold table; the other
 * rules test each condition separately. Results are cumulative, so a call returns the earlier
 * steps again along with the newest one.
 */
#include "client/data/achievement_rules.h"

#include <iterator>
#include <utility>

#include "client/data/story_kinds.h"

namespace Vantor::AchievementRules {
namespace {

using K = kACHIEVEMENT;

// Every achievement whose threshold `value` reaches (`least` ≤ value), in order.
template <std::size_t N>
List Reached(int value, const std::pair<int, K> (&steps)[N]) {
  // Steps must be in ascending order, because the loop stops at the first threshold above the
  // value. With the clover steps, 600 passes 200 and 500, stops at 1000 and returns two keys; 199
  // returns an empty list.
  List out;
  for (const auto& [least, key] : steps) {
    if (value < least) break;
    out.push_back(key);
  }
  return out;
}

// Counts the entries of kCHARACTER, so adding one raises the bar for BuyCharacter_All and
// WhoIsTheKiller.
int CharacterCount() { return static_cast<int>(engine::EnumInfo<kCHARACTER>().entries().size()); }

}  // namespace

List ChoiceTaken(int imageChoicesTaken, int imageChoicesInTable) {
  List out{K::MomentOfChoice_1};
  // The first key is given for any choice; this one needs a non-empty table, otherwise 0 taken of
  // 0 would count as all.
  if (imageChoicesInTable > 0 && imageChoicesTaken >= imageChoicesInTable) out.push_back(K::MomentOfChoice_2);
  return out;
}

List CloverCount(int clovers) {
  constexpr std::pair<int, K> kSteps[] = {{200, K::LuckyFourLeafClover_1},
                                          {500, K::LuckyFourLeafClover_2},
                                          {1000, K::LuckyFourLeafClover_3},
                                          {2000, K::LuckyFourLeafClover_4},
                                          {5000, K::LuckyFourLeafClover_5}};
  return Reached(clovers, kSteps);
}

List EndingReset(int endingType, int completeNormalEndingCount, int collectedNormalEndings) {
  List out;
  switch (endingType) {
    case StoryKind::kNormalEnding:
      // The comparisons are strict: 2 completed endings give the first key, 4 the second, and 5
      // collected ones the third.
      if (completeNormalEndingCount > 1) out.push_back(K::RightChoice_1);
      if (completeNormalEndingCount > 3) out.push_back(K::RightChoice_2);
      if (collectedNormalEndings > 4) out.push_back(K::RightChoice_3);
      break;
    case StoryKind::kHappyEnding:
      out.push_back(K::CorrectResult);
      break;
    case StoryKind::kHiddenEnding:
      out.push_back(K::PerfectResult);
      break;
    default:
      break;
  }
  return out;
}

List BadEndings(int completeBadEndingCount, int collectedBadEndings, int badEndingsInStory) {
  constexpr std::pair<int, K> kSteps[] = {
      {3, K::WrongChoice_1}, {6, K::WrongChoice_2}, {9, K::WrongChoice_3}};
  List out = Reached(completeBadEndingCount, kSteps);
  if (collectedBadEndings > 4) out.push_back(K::WrongChoice_4);
  // Independent of the test above: in a story holding 3 bad endings, collecting 3 gives
  // WrongChoice_5 without WrongChoice_4.
  if (badEndingsInStory > 0 && collectedBadEndings >= badEndingsInStory) out.push_back(K::WrongChoice_5);
  return out;
}

List KeysSpent(int keys) {
  constexpr std::pair<int, K> kSteps[] = {{30, K::TheKeyToOpeningTheTruth_1},
                                          {70, K::TheKeyToOpeningTheTruth_2},
                                          {150, K::TheKeyToOpeningTheTruth_3},
                                          {300, K::TheKeyToOpeningTheTruth_4},
                                          {700, K::TheKeyToOpeningTheTruth_5}};
  return Reached(keys, kSteps);
}

List SideStoryFinished(int completedSideStories) {
  constexpr std::pair<int, K> kSteps[] = {
      {1, K::HiddenStory_1}, {3, K::HiddenStory_2}, {6, K::HiddenStory_3}, {9, K::HiddenStory_4}};
  return Reached(completedSideStories, kSteps);
}

List CharacterBought(int boughtCharacters) {
  List out;
  if (boughtCharacters > 0) out.push_back(K::BuyCharacter_1);
  // Reached at 4 characters, together with BuyCharacter_1.
  if (boughtCharacters > 3) out.push_back(K::BuyCharacter_4);
  if (boughtCharacters == CharacterCount()) out.push_back(K::BuyCharacter_All);
  return out;
}

List ProfileOpened(int openedProfiles) {
  if (openedProfiles >= CharacterCount()) return {K::WhoIsTheKiller};
  return {};
}

}  // namespace Vantor::AchievementRules
