#pragma once
// What plays next and which ending a round earns, from the tables and the player's records.

#include <vector>

#include "client/data/direction_records.h"
#include "client/data/user_records.h"

namespace Vantor::StoryRules {

// The main-story direction for the round's scene: the last row of that scene whose condition
// holds, else the first unconditional one; none when the scene has no row that can play.
const DIRECTION_SEQ_DATA* PickMainStory(const std::vector<DIRECTION_SEQ_DATA>& directions, const ROUND_DATA& round);

// The ending kinds in the order the lobby tries them.
const std::vector<int>& EndingOrder();
// The ending a finished round earns: for the first kind with a qualifying row (its story completed
// in the round and all its choices made), the row needing the most choices; the earlier on a tie.
const ENDING_SEQ_DATA* PickEnding(const std::vector<ENDING_SEQ_DATA>& endings, const ROUND_DATA& round,
                                  const std::vector<int>& kinds);

// Whether a side story can be bought: one of its conditions holds (completed stories for the
// story and ending kinds, seen cut scenes, made choices); never for an unknown condition kind.
bool SideStoryBuyable(const DIRECTION_SEQ_DATA& row, const USER_DATA& user);

// The gate of a hidden choice: a happy ending collected, at least `minBadEndings` bad endings
// collected and at least `minUsedClovers` clovers ever spent.
bool HiddenChoiceOpen(const USER_DATA& user, const std::vector<ENDING_SEQ_DATA>& endings,
                      const std::vector<BAD_ENDING_DATA>& badEndings, const std::vector<DIRECTION_SEQ_DATA>& directions,
                      int minBadEndings, int minUsedClovers);

}  // namespace Vantor::StoryRules
