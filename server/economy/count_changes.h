#pragma once
// The changes of counts between the stored user data and what a packet makes of it: one per
// count that moved, in the count maps "ITEM", "CONSUME_ITEM" and "INTIMACY".

#include <string>
#include <vector>

#include "server/economy/user_json.h"

namespace backend::economy {

inline constexpr const char* kCountMaps[] = {"ITEM", "CONSUME_ITEM", "INTIMACY"};

struct CountChange {
  std::string key;  // the count map
  int item = 0;
  long long change = 0;
  long long balance = 0;  // after
};

std::vector<CountChange> DiffCounts(const Json& before, const Json& after);

// The change of one count in `changes`; 0 when it did not move.
long long ChangeOf(const std::vector<CountChange>& changes, const std::string& key, int item);

}  // namespace backend::economy
