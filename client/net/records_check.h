#pragma once
// Whether the records the game holds are the ones the backend stored: a fresh get-all through the
// game's own request channel, read into a copy and compared with the held records. Every request
// a player makes should leave the two equal once its answer is merged; player scripts end on it.

#include <functional>
#include <string>

#include "client/data/user_records.h"

namespace Vantor {

// The first place two record sets differ, as a JSON pointer with both values
// ("/ITEM/2/QTY: the game holds 3, the backend 4"; for a list that gained or lost entries, one
// entry only one side holds); empty when they are equal. The session stamp
// DT is left out, and lists stand for sets, so they are compared in a sorted order.
std::string RecordsDifference(const USER_DATA& held, const USER_DATA& fresh);

// Asks the backend for the whole records and reports RecordsDifference against the held ones, or
// why there is nothing to compare. The held records are left as they are, but for the session
// stamp DT, which the get-all renews on the backend.
void CompareWithFreshGetAll(std::function<void(std::string difference)> done);

}  // namespace Vantor
