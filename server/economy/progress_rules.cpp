/*
 * Checks that a packet moves the story only along steps the content tables know. CheckProgress
 * runs four checks in turn, on the round's scene, the finished lists, the ending counters and the
 * gathered intimacy, and returns the first refusal. They share no state and change nothing, so
 * their order decides only which reason is reported.
 */
#include "server/economy/progress_rules.h"

#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {
namespace {

Refusal NotAllowed(std::string why) { return {kErrorNotAllowed, std::move(why)}; }

// Types 91 to 93 are endings here; kBadEndingType, 94, is not.
bool IsEnding(int type) { return type >= 91 && type <= 93; }

Verdict CheckRound(const GrantInputs& in) {
  const long long was = IntAt(in.before, "ROUND", "MAIN_INDEX", 0);
  const long long now = IntAt(in.after, "ROUND", "MAIN_INDEX", 0);
  if (now <= was) return std::nullopt;  // replaying costs nobody anything
  // A forward move that ends at scene 3 or below passes without a direction; going from 2 to 4
  // needs a row that links exactly those scenes.
  if (now <= kSkippableScene) return std::nullopt;
  for (const auto& d : in.tables.directions) {
    // Endings and side stories do not carry the round forward, even when their row links the two
    // scenes.
    if (d.scene == was && d.next_scene == now && !IsEnding(d.type) && d.type != kSideStoryType)
      return std::nullopt;
  }
  return NotAllowed("the round cannot move from scene " + std::to_string(was) + " to " + std::to_string(now));
}

// Whether `index` names something a record may list as finished.
bool KnownStory(const ContentTables& t, int index) {
  return t.Direction(index) != nullptr || t.BadEnding(index) != nullptr || t.Episode(index) != nullptr;
}

Verdict CheckFinished(const GrantInputs& in) {
  for (const char* record : {"FOLLOWING", "SIDE_FOLLOWING", "ROUND", "SYNTHESIS"}) {
    const auto it = in.packet.find(record);
    // A record set to null is not an object and so has nothing to check.
    if (it == in.packet.end() || !it->is_object() || !it->contains("COMPLETE_STORY")) continue;
    for (const int index : MembersOf(*it, "COMPLETE_STORY")) {
      if (!KnownStory(in.tables, index)) {
        return NotAllowed(std::string(record) + " finishes " + std::to_string(index) +
                          ", which the tables lack");
      }
    }
  }
  if (!in.packet.contains("SYNTHESIS")) return std::nullopt;
  // An ending is collected after the direction it follows was finished.
  const auto before_synthesis = MembersOf(in.before, "SYNTHESIS", "COMPLETE_STORY");
  const auto after_synthesis = MembersOf(in.after, "SYNTHESIS", "COMPLETE_STORY");
  // The list after the packet is included, so a direction and its ending may arrive together in
  // "SYNTHESIS". "ROUND" and "FOLLOWING" count only as they were before the packet.
  std::set<int> finished = after_synthesis;
  for (const char* record : {"ROUND", "FOLLOWING"}) {
    for (const int i : MembersOf(in.before, record, "COMPLETE_STORY")) finished.insert(i);
  }
  for (const int index : after_synthesis) {
    if (before_synthesis.contains(index)) continue;
    const DirectionRow* row = in.tables.Direction(index);
    // A result of 0 names no direction to wait for.
    if (row == nullptr || !IsEnding(row->type) || row->result == 0) continue;
    if (!finished.contains(row->result)) {
      return NotAllowed("ending " + std::to_string(index) + " comes before direction " +
                        std::to_string(row->result));
    }
  }
  // These collected lists may only grow.
  for (const char* list : {"COMPLETE_STORY", "CUT_SCENE", "SELECT"}) {
    const auto now = MembersOf(in.after, "SYNTHESIS", list);
    for (const int i : MembersOf(in.before, "SYNTHESIS", list)) {
      if (!now.contains(i))
        return NotAllowed(std::string("SYNTHESIS.") + list + " loses " + std::to_string(i));
    }
  }
  return std::nullopt;
}

Verdict CheckCounters(const GrantInputs& in) {
  struct Counter {
    const char* record;  // null: a top-level count
    const char* key;
  };
  for (const Counter c :
       {Counter{nullptr, "COMPLETE_NORMAL_ENDING_COUNT"}, Counter{nullptr, "COMPLETE_BAD_ENDING_COUNT"},
        Counter{"SYNTHESIS", "COMPLETE_COUNT"}}) {
    // A null record selects the top-level lookup instead of the nested one.
    const long long was = c.record ? IntAt(in.before, c.record, c.key, 0) : IntAt(in.before, c.key);
    const long long now = c.record ? IntAt(in.after, c.record, c.key, 0) : IntAt(in.after, c.key);
    if (now < was) return NotAllowed(std::string(c.key) + " goes down");
    // From 4, only 4 or 5 is accepted.
    if (now > was + 1) return NotAllowed(std::string(c.key) + " rises by more than one");
  }
  // A missing LAST_ENDING_TYPE reads as 0 and so cannot back a normal ending.
  if (IntAt(in.after, "COMPLETE_NORMAL_ENDING_COUNT") > IntAt(in.before, "COMPLETE_NORMAL_ENDING_COUNT") &&
      IntAt(in.packet, "LAST_ENDING_TYPE") != kNormalEndingType) {
    return NotAllowed("a normal ending is counted without one");
  }
  return std::nullopt;
}

// What a playthrough gathers in intimacy comes from the choices it took.
Verdict CheckGathered(const GrantInputs& in) {
  for (const char* record : {"FOLLOWING", "SIDE_FOLLOWING"}) {
    const auto it = in.packet.find(record);
    if (it == in.packet.end() || !it->is_object() || !it->contains("INTIMACY")) continue;
    const Json& after = in.after.value(record, Json::object());
    std::map<int, long long> offered;
    // The whole choice list is summed, not only the new ones, because the intimacy compared below
    // is the record's total as well.
    for (const int choice : MembersOf(after, "SELECT")) {
      if (const ChoiceRow* row = in.tables.Choice(choice); row != nullptr && row->intimacy.code != 0) {
        offered[row->intimacy.code] += row->intimacy.qty;
      }
    }
    const Json gathered = after.value("INTIMACY", Json::object());
    for (const auto& [key, value] : gathered.items()) {
      const auto code = CanonicalCode(key);
      if (!code) continue;
      // A character no choice favours gets an offer of 0 from operator[], so points for it are
      // refused. Choices giving 2 and 3 allow at most 5.
      if (IntOf(value).value_or(0) > offered[*code]) {
        return NotAllowed(std::string(record) + ".INTIMACY." + key + " exceeds what its choices give");
      }
    }
  }
  return std::nullopt;
}

}  // namespace

Verdict CheckProgress(const GrantInputs& in) {
  if (auto bad = CheckRound(in)) return bad;
  if (auto bad = CheckFinished(in)) return bad;
  if (auto bad = CheckCounters(in)) return bad;
  return CheckGathered(in);
}

}  // namespace backend::economy
