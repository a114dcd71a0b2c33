/*
 * Decides whether the owned sets and intimacy points a packet changes are covered by a Grant,
 * which must be filled before either check runs. For sets, gains lists members that must appear
 * and may_gain members that may; whatever else is new has to be free under FreeMember, and nothing
 * owned may vanish. For intimacy, a rise is held to the higher of the grant's cap and what a
 * finished episode's choices bring. Both checks compare the state before the packet with the state
 * after it.
 */
#include "server/economy/owned_sets.h"

#include <algorithm>
#include <map>

#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {
namespace {

constexpr const char* kOwnedSets[] = {"EPISODE",         "SIDE_STORY",     "EVIDENCE",
                                      "EVIDENCE_PREV",   "CHARACTER",      "CLOTHES",
                                      "FACEBOOK_SHARED", "TWITTER_SHARED", "INSTAGRAM_SHARED"};

Refusal NotAllowed(std::string why) { return {kErrorNotAllowed, std::move(why)}; }

// Free for the state the packet leaves: what no request has to pay for.
bool FreeMember(const GrantInputs& in, const std::string& set, int member) {
  if (set == "EVIDENCE") {
    const EvidenceRow* row = in.tables.Evidence(member);
    return row != nullptr && row->key == 0 && row->clover == 0;
  }
  // Unlike "EVIDENCE", a price does not matter here; being in the tables is enough.
  if (set == "EVIDENCE_PREV") return in.tables.Evidence(member) != nullptr;
  if (set == "CLOTHES") {
    const OutfitRow* row = in.tables.Outfit(member);
    if (row == nullptr) return false;
    // Ownership is read from the state after the packet, so a new character and its default outfit
    // can arrive together. Character 1 counts as owned by everyone.
    const bool owner = row->char_code == 1 || MembersOf(in.after, "CHARACTER").contains(row->char_code);
    if (row->is_default != 0 && owner) return true;
    // A level of 0 unlocks nothing; without this test, even a character at level 0 would pass the
    // comparison.
    return row->intimacy_level > 0 &&
           LevelOf(in.tables, CountOf(in.after, "INTIMACY", row->char_code)) >= row->intimacy_level;
  }
  return false;
}

}  // namespace

Verdict CheckOwnedSets(const GrantInputs& in, const Grant& grant) {
  for (const char* set : kOwnedSets) {
    // A set the packet does not name is as it was.
    if (!in.packet.contains(set)) {
      // A purchase must write what it bought, so a granted set missing from the packet is refused.
      if (grant.gains.contains(set)) return NotAllowed(std::string(set) + " gains nothing");
      continue;
    }
    const auto added = Added(in, set);
    const auto must = grant.gains.find(set);
    if (must != grant.gains.end()) {
      for (const int m : must->second) {
        if (!added.contains(m)) return NotAllowed(std::string(set) + " does not gain " + std::to_string(m));
      }
    }
    for (const int m : added) {
      if (must != grant.gains.end() && must->second.contains(m)) continue;
      const auto may = grant.may_gain.find(set);
      if (may != grant.may_gain.end() && may->second.contains(m)) continue;
      if (FreeMember(in, set, m)) continue;
      return NotAllowed(std::string(set) + "." + std::to_string(m) + " is granted by nothing");
    }
    // Owned members stay owned.
    const auto kept = MembersOf(in.after, set);
    for (const int m : MembersOf(in.before, set)) {
      if (!kept.contains(m)) return NotAllowed(std::string(set) + " loses " + std::to_string(m));
    }
  }
  return std::nullopt;
}

Verdict CheckIntimacy(const GrantInputs& in, const Grant& grant) {
  const auto it = in.packet.find("INTIMACY");
  if (it == in.packet.end()) return std::nullopt;
  // A finished episode brings what the choices it hands to the round give, up to the maximum.
  std::map<int, long long> gathered;
  const bool finishing = in.packet.contains("FOLLOWING") && in.packet["FOLLOWING"].is_null();
  if (finishing) {
    const auto was = MembersOf(in.before, "ROUND", "SELECT");
    for (const int choice : MembersOf(in.after, "ROUND", "SELECT")) {
      // Only choices new to the round count, so their points are not added twice.
      if (was.contains(choice)) continue;
      if (const ChoiceRow* row = in.tables.Choice(choice); row != nullptr && row->intimacy.code != 0) {
        gathered[row->intimacy.code] += row->intimacy.qty;
      }
    }
  }
  const long long most = MaxIntimacy(in.tables);
  for (const auto& [key, value] : it->items()) {
    const auto code = CanonicalCode(key);
    if (!code) continue;
    const long long was = CountOf(in.before, "INTIMACY", *code);
    const long long now = CountOf(in.after, "INTIMACY", *code);
    if (now <= was) continue;
    long long cap = was;
    if (const auto g = grant.intimacy_cap.find(*code); g != grant.intimacy_cap.end())
      cap = std::max(cap, g->second);
    // The two sources are not added; the higher wins. With 40 points before, 15 gathered and a
    // maximum of 50, the episode allows min(50, 55) = 50.
    if (const auto g = gathered.find(*code); g != gathered.end())
      cap = std::max(cap, std::min(most, was + g->second));
    if (now > cap) {
      return NotAllowed("intimacy of " + key + " would rise to " + std::to_string(now) + ", beyond " +
                        std::to_string(cap));
    }
  }
  return std::nullopt;
}

}  // namespace backend::economy
