/*
 * Chooses story rows by testing their conditions against the player's lists. PickMainStory and
 * PickEnding look only at the round they are given, while SideStoryBuyable and HiddenChoiceOpen
 * work from the whole user record. Both pickers return a pointer into the table passed in, so that
 * vector must outlive the result and stay unchanged while it is used.
 */
#include "client/rules/story_rules.h"

#include <algorithm>

#include "client/data/constants.h"
#include "client/data/progress_queries.h"
#include "client/data/story_kinds.h"
#include "client/rules/ending_counts.h"

namespace Vantor::StoryRules {

namespace {

// The condition kinds of DIRECTION_SEQ rows.
enum Need { kNone = 0, kMainStory = 1, kNormalEnding = 2, kCutScene = 3, kSelect = 4, kHidden = 5, kHappy = 6, kBad = 7 };

// One match is enough. An empty `need` gives false, so a conditional main-story row that lists
// nothing is not picked.
bool AnyIn(const std::vector<INDEX_DATA>& need, const std::vector<int>& list) {
  return std::any_of(need.begin(), need.end(),
                     [&](const INDEX_DATA& n) { return ProgressQueries::Contains(list, n.INDEX); });
}

}  // namespace

const DIRECTION_SEQ_DATA* PickMainStory(const std::vector<DIRECTION_SEQ_DATA>& directions, const ROUND_DATA& round) {
  const DIRECTION_SEQ_DATA* pick = nullptr;
  for (const DIRECTION_SEQ_DATA& row : directions) {
    if (row.TYPE != StoryKind::kPrologue && row.TYPE != StoryKind::kMainStory) continue;
    if (row.SCEN_NUMBER != round.MAIN_INDEX) continue;
    switch (row.NEED_TYPE) {
      case kNone:
        // Fills only an empty pick, while a conditional match overwrites whatever is there. With
        // rows A (none), B (condition met), C (none), D (condition met), the pick goes A, B, B, D.
        if (pick == nullptr) pick = &row;
        break;
      case kMainStory:
      case kNormalEnding:
        if (AnyIn(row.NEED_INDEX, round.COMPLETE_STORY)) pick = &row;
        break;
      case kCutScene:
        if (AnyIn(row.NEED_INDEX, round.CUT_SCENE)) pick = &row;
        break;
      case kSelect:
        if (AnyIn(row.NEED_INDEX, round.SELECT)) pick = &row;
        break;
      default:
        break;  // hidden and happy conditions belong to side stories
    }
  }
  return pick;
}

const std::vector<int>& EndingOrder() {
  static const std::vector<int> kOrder = {StoryKind::kHappyEnding, StoryKind::kNormalEnding, StoryKind::kBadEnding,
                                          StoryKind::kHiddenEnding};
  return kOrder;
}

const ENDING_SEQ_DATA* PickEnding(const std::vector<ENDING_SEQ_DATA>& endings, const ROUND_DATA& round,
                                  const std::vector<int>& kinds) {
  // The order of `kinds` outranks the number of choices: a first-kind row needing none beats a
  // second-kind row needing three.
  for (int type : kinds) {
    const ENDING_SEQ_DATA* kept = nullptr;
    for (const ENDING_SEQ_DATA& row : endings) {
      if (row.TYPE != type || !ProgressQueries::Contains(round.COMPLETE_STORY, row.RESULT_INDEX)) continue;
      // True for an empty list, so a row without needed choices qualifies on its story alone.
      const bool allPicked = std::all_of(row.NEED_INDEX.begin(), row.NEED_INDEX.end(), [&](const INDEX_DATA& n) {
        return ProgressQueries::Contains(round.SELECT, n.INDEX);
      });
      if (!allPicked) continue;
      // Strictly greater, so needs of 1, 3 and 3 choices keep the second row.
      if (kept == nullptr || row.NEED_INDEX.size() > kept->NEED_INDEX.size()) kept = &row;
    }
    if (kept != nullptr) return kept;
  }
  return nullptr;
}

bool SideStoryBuyable(const DIRECTION_SEQ_DATA& row, const USER_DATA& user) {
  // The condition kind decides only which record is searched; an unconditional row ends in the
  // default case and is not buyable.
  bool (*test)(const USER_DATA&, int) = nullptr;
  switch (row.NEED_TYPE) {
    case kMainStory:
    case kNormalEnding:
    case kHidden:
    case kHappy:
    case kBad:
      test = ProgressQueries::HasCompleteStory;
      break;
    case kCutScene:
      test = ProgressQueries::HasCutScene;
      break;
    case kSelect:
      test = ProgressQueries::HasSelect;
      break;
    default:
      return false;
  }
  return std::any_of(row.NEED_INDEX.begin(), row.NEED_INDEX.end(),
                     [&](const INDEX_DATA& need) { return test(user, need.INDEX); });
}

bool HiddenChoiceOpen(const USER_DATA& user, const std::vector<ENDING_SEQ_DATA>& endings,
                      const std::vector<BAD_ENDING_DATA>& badEndings, const std::vector<DIRECTION_SEQ_DATA>& directions,
                      int minBadEndings, int minUsedClovers) {
  // Complete counts scenes, so meeting one bad ending twice brings `minBadEndings` no closer.
  return EndingCounts::Complete(user, endings, badEndings, directions, StoryKind::kHappyEnding) >= 1 &&
         EndingCounts::Complete(user, endings, badEndings, directions, StoryKind::kBadEnding) >= minBadEndings &&
         ProgressQueries::Count(user.CONSUME_ITEM, Constants::kITEM_CLOVER) >= minUsedClovers;
}

}  // namespace Vantor::StoryRules
