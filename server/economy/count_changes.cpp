/*
 * Compares two user-data documents over the count maps and lists each code whose count differs,
 * with its signed move and the balance after it.
 */
#include "server/economy/count_changes.h"

#include <set>

namespace backend::economy {

std::vector<CountChange> DiffCounts(const Json& before, const Json& after) {
  std::vector<CountChange> out;
  for (const char* map : kCountMaps) {
    // Codes are gathered from both sides, so a count present on just one side is still compared.
    // The set drops duplicates and gives the changes in ascending code order within each map.
    std::set<int> codes;
    for (const Json* side : {&before, &after}) {
      const auto it = side->find(map);
      if (it == side->end() || !it->is_object()) continue;
      for (const auto& [key, value] : it->items()) {
        if (const auto code = CanonicalCode(key)) codes.insert(*code);
      }
    }
    for (const int code : codes) {
      const long long was = CountOf(before, map, code);
      const long long now = CountOf(after, map, code);
      if (was != now) out.push_back({map, code, now - was, now});
    }
  }
  return out;
}

long long ChangeOf(const std::vector<CountChange>& changes, const std::string& key, int item) {
  for (const auto& c : changes) {
    if (c.item == item && c.key == key) return c.change;
  }
  return 0;
}

}  // namespace backend::economy
