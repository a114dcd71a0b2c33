/*
 * Helpers for the rules that fill a Grant: what a request adds to an owned set, tuning values that
 * must exist, and the bounds of intimacy.
 */
#include "server/economy/grant.h"

#include <algorithm>
#include <iterator>

#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {

std::set<int> Added(const GrantInputs& in, const std::string& key) {
  const auto was = MembersOf(in.before, key);
  const auto now = MembersOf(in.after, key);
  std::set<int> out;
  // Only members present after and not before are kept; lost ones do not show. The algorithm needs
  // both ranges in sorted order.
  std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::inserter(out, out.end()));
  return out;
}

// Needs a log entry, whose tag the refusal names. `member` is written only on success.
Verdict OneAdded(const GrantInputs& in, const std::string& key, int& member) {
  const auto added = Added(in, key);
  if (added.size() != 1) {
    return Refusal{kErrorNotAllowed, in.log->tag + " must add one new member to " + key + ", not " +
                                         std::to_string(added.size())};
  }
  member = *added.begin();
  return std::nullopt;
}

Verdict NeedValue(const ContentTables& tables, int key, long long& out) {
  const auto v = tables.Value(key);
  if (!v) return Refusal{kErrorNoTables, "the tables have no value " + std::to_string(key)};
  out = *v;
  return std::nullopt;
}

long long MaxIntimacy(const ContentTables& tables) {
  long long most = 0;
  for (const auto& level : tables.intimacy_levels) most = std::max<long long>(most, level.max);
  return most;
}

// The levels may come in any order. With minimums 0, 10 and 30 for levels 1 to 3, 12 points give
// level 2; points below every minimum give 0.
int LevelOf(const ContentTables& tables, long long points) {
  int level = 0;
  for (const auto& l : tables.intimacy_levels) {
    if (points >= l.min) level = std::max(level, l.level);
  }
  return level;
}

}  // namespace backend::economy
