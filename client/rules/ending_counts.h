#pragma once
// EndingCounts: the endings a player has collected, read from the user data against the story
// tables. An ending counts once per scene number, however often and by whichever variant it was
// reached; a bad ending counts once it was accepted, in the playthrough under way too.

#include <vector>

#include "client/data/direction_records.h"
#include "client/data/user_records.h"

namespace Vantor::EndingCounts {

// `selectType` 0 counts every kind; an ending kind (91..94) only that kind; 5 adds one for each
// completed side-story direction.
int Complete(const USER_DATA& user, const std::vector<ENDING_SEQ_DATA>& endings,
             const std::vector<BAD_ENDING_DATA>& badEndings,
             const std::vector<DIRECTION_SEQ_DATA>& directions, int selectType);

}  // namespace Vantor::EndingCounts
