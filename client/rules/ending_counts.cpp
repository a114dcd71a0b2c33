/*
 * Counts collected endings by looking completed story indexes up in the ending tables. An index
 * from the SYNTHESIS list is tried as an ending first and as a bad ending only when no ending row
 * has it; the ROUND list is tried for bad endings alone. Both passes share one set of bad scenes,
 * so a scene found in both lists counts once.
 */
#include "client/rules/ending_counts.h"

#include <algorithm>
#include <set>

#include "client/data/story_kinds.h"

namespace Vantor::EndingCounts {
namespace {

template <class Row, class Key>
const Row* Find(const std::vector<Row>& list, int index, Key key) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const Row& r) { return key(r) == index; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

int Complete(const USER_DATA& user, const std::vector<ENDING_SEQ_DATA>& endings,
             const std::vector<BAD_ENDING_DATA>& badEndings,
             const std::vector<DIRECTION_SEQ_DATA>& directions, int selectType) {
  std::set<int> endingScenes;
  std::set<int> badScenes;
  int count = 0;
  auto countBad = [&](int index) {
    const BAD_ENDING_DATA* bad =
        Find(badEndings, index, [](const BAD_ENDING_DATA& r) { return r.BAD_INDEX; });
    if (bad == nullptr) return;
    if ((selectType == 0 || selectType == StoryKind::kBadEnding) && badScenes.insert(bad->SCEN_NUMBER).second)
      ++count;
  };
  for (int index : user.SYNTHESIS.COMPLETE_STORY) {
    if (const ENDING_SEQ_DATA* ending =
            Find(endings, index, [](const ENDING_SEQ_DATA& r) { return r.INDEX; })) {
      // The kind is tested before the insert, so a row of another kind doesn't use up its scene.
      if ((selectType == 0 || selectType == ending->TYPE) && endingScenes.insert(ending->SCEN_NUMBER).second)
        ++count;
    } else {
      countBad(index);
    }
  }
  for (int index : user.ROUND.COMPLETE_STORY) countBad(index);
  if (selectType == StoryKind::kSideStory) {
    for (int index : user.SYNTHESIS.COMPLETE_STORY) {
      const DIRECTION_SEQ_DATA* row =
          Find(directions, index, [](const DIRECTION_SEQ_DATA& r) { return r.INDEX; });
      // No set is kept here, so two rows of one scene add two.
      if (row != nullptr && row->TYPE == StoryKind::kSideStory) ++count;
    }
  }
  return count;
}

}  // namespace Vantor::EndingCounts
