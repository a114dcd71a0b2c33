#pragma once
// Plain questions about a player's records, answered from a USER_DATA alone, so the game and the
// content tools that play its rules through ask them the same way.

#include <algorithm>
#include <vector>

#include "client/data/user_records.h"

namespace Vantor::ProgressQueries {

inline bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The amount of `code` in an item list (owned items, or items ever spent); 0 when absent.
inline int Count(const std::vector<ITEM_DATA>& items, int code) {
  if (code == 0) return 0;
  for (const ITEM_DATA& row : items) {
    if (row.INDEX == code) return row.QTY;
  }
  return 0;
}

inline bool HasSelect(const USER_DATA& u, int i) { return Contains(u.ROUND.SELECT, i) || Contains(u.SYNTHESIS.SELECT, i); }
inline bool HasCompleteStory(const USER_DATA& u, int i) {
  return Contains(u.ROUND.COMPLETE_STORY, i) || Contains(u.SYNTHESIS.COMPLETE_STORY, i);
}
// A cut scene counts as seen from the moment it showed in the episode under way.
inline bool HasCutScene(const USER_DATA& u, int i) {
  return Contains(u.SYNTHESIS.CUT_SCENE, i) || Contains(u.ROUND.CUT_SCENE, i) ||
         (u.FOLLOWING.INDEX != 0 && Contains(u.FOLLOWING.CUT_SCENE, i));
}

}  // namespace Vantor::ProgressQueries
