/*
 * Loads a story's JSON tables and row files once, then searches the ways of playing them and
 * prints what was found. The constructor fills the tables and the sets of indexes that conditions
 * test, and the later methods only read them. Explore keeps a worklist of rounds: PickDirection
 * chooses a direction, PlayDirection supplies its possible outcomes, and each outcome yields a
 * follow-on round, a linked direction or a bad ending. When no direction fits, PickEnding settles
 * the result. Print needs the report Explore made from the same graph, since it marks entries by
 * looking them up there.
 */
#include "tools/storygraph/story_graph.h"

#include <fstream>
#include <sstream>
#include <tuple>

namespace veridane::tools {
namespace {

using nlohmann::json;

// A missing key and a non-number both read as 0, so 0 stands for "not set" wherever the tables are
// read, and an index or code of 0 can't be told from an absent one.
int Int(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_number() ? it->get<int>() : 0;
}

int Sub(const json& row, const char* record, const char* key) {
  auto it = row.find(record);
  return it != row.end() && it->is_object() ? Int(*it, key) : 0;
}

std::vector<int> Indexes(const json& row, const char* key) {
  std::vector<int> out;
  auto it = row.find(key);
  if (it == row.end() || !it->is_array()) return out;
  for (const auto& x : *it) out.push_back(Int(x, "INDEX"));
  return out;
}

bool AnyIn(const std::vector<int>& xs, const std::set<int>& s) {
  for (int x : xs) {
    if (s.contains(x)) return true;
  }
  return false;
}

// Values of TYPE in the endings table. Their numeric order carries no priority; PickEnding spells
// out its own order.
constexpr int kHidden = 91, kHappy = 92, kNormal = 93, kBad = 94;

}  // namespace

StoryGraph::StoryGraph(std::string scripts_dir) : dir_(std::move(scripts_dir)) {
  directions_ = Load("DIRECTION_SEQ.json");
  endings_ = Load("ENDING_SEQ.json");
  bad_endings_ = Load("BAD_ENDING.json");
  selects_ = Load("SELECT.json");
  for (const auto& s : selects_) choices_by_code_[Int(s, "SELECT_CODE")].push_back(s);
  // Directions and endings share one map keyed by INDEX, so an index used in both tables would
  // keep only the rows loaded last.
  for (const json* table : {&directions_, &endings_}) {
    for (const auto& row : *table) {
      const std::string file = row.value("DIRECTION_FILE", std::string());
      if (file.empty()) continue;
      rows_by_direction_[Int(row, "INDEX")] = Load(file + ".json");
    }
  }
  // These sets must cover each index that PickDirection and PickEnding can test. Explore drops
  // anything outside them, so a new kind of condition has to be registered here too or it would
  // never hold.
  for (const auto& d : directions_) {
    const auto need = Indexes(d, "NEED_INDEX");
    switch (Int(d, "NEED_TYPE")) {
      case 1:
      case 2: relevant_done_.insert(need.begin(), need.end()); break;
      case 3: relevant_cuts_.insert(need.begin(), need.end()); break;
      case 4: relevant_selects_.insert(need.begin(), need.end()); break;
      default: break;
    }
  }
  for (const auto& e : endings_) {
    // PickEnding looks for RESULT_INDEX among the finished directions, so it belongs with the done
    // indexes, while an ending's NEED_INDEX lists choices.
    relevant_done_.insert(Int(e, "RESULT_INDEX"));
    const auto need = Indexes(e, "NEED_INDEX");
    relevant_selects_.insert(need.begin(), need.end());
  }
}

// Failure is recorded rather than thrown, and an empty array comes back, so the loops over the
// tables simply find nothing. Explore later copies the recorded messages into its report.
json StoryGraph::Load(const std::string& relative) {
  std::ifstream in(dir_ + "/" + relative);
  if (!in) {
    errors_.push_back("cannot read " + relative);
    return json::array();
  }
  // With exceptions turned off, malformed text gives a discarded value, which is not an array and
  // so falls into the check below.
  json doc = json::parse(in, nullptr, false);
  if (!doc.is_array()) {
    errors_.push_back(relative + ": not a JSON array");
    return json::array();
  }
  return doc;
}

// The cached reference stays valid while further directions are added, because std::map does not
// move its elements. The cache is filled from a const method, so calls from several threads would
// need a lock.
const std::vector<StoryGraph::Outcome>& StoryGraph::PlayDirection(int direction) const {
  auto it = outcomes_.find(direction);
  if (it == outcomes_.end()) it = outcomes_.emplace(direction, WalkDirection(direction)).first;
  return it->second;
}

// Depth-first walk with an explicit stack of partial paths. Each choice replaces a path by one
// copy per usable option, and each path that runs out of rows or meets ESCAPE adds one outcome.
std::vector<StoryGraph::Outcome> StoryGraph::WalkDirection(int direction) const {
  std::vector<Outcome> done;
  auto rows_it = rows_by_direction_.find(direction);
  // A direction without a file name has no entry and gives no outcomes. An unreadable file was
  // stored as an empty array, so it gives one empty outcome and the story carries on past it.
  if (rows_it == rows_by_direction_.end()) return done;
  std::map<int, const json*> by_index;
  for (const auto& r : rows_it->second) by_index[Int(r, "INDEX")] = &r;
  const auto row = [&](int k) -> const json* {
    auto it = by_index.find(k);
    return it == by_index.end() ? nullptr : it->second;
  };

  struct Path {
    Outcome outcome;
    int next_row;
    int branch;
  };
  // Rows are followed by INDEX, not by file position, starting at 1. A gap in the numbering
  // therefore ends the path.
  std::vector<Path> stack = {{Outcome{}, 1, 0}};
  while (!stack.empty()) {
    Path p = stack.back();
    stack.pop_back();
    int k = p.next_row;
    for (;;) {
      const json* r = row(k);
      if (r == nullptr) break;
      // Say rows 3-4 have SCRIPT_TYPE 1, rows 5-6 have 2 and row 7 has 0. A path in branch 1
      // starts at row 4, meets type 2 at row 5, skips to row 7 and goes on there as shared text.
      if (p.branch != 0 && Int(*r, "SCRIPT_TYPE") != p.branch) {
        // The chosen branch has ended: skip the other branches to the next shared row.
        p.branch = 0;
        while (r != nullptr && Int(*r, "SCRIPT_TYPE") != 0) r = row(++k);
        if (r == nullptr) break;
      }
      if (int cut = Sub(*r, "CUT_SCENE", "CUT_NAME"); cut != 0) p.outcome.cuts.insert(cut);
      const int code = Sub(*r, "SELECT", "SELECT_CODE");
      if (code != 0 && choices_by_code_.contains(code)) {
        for (const auto& s : choices_by_code_.at(code)) {
          const int head = Int(s, "INDEX_BUTTON");
          const json* head_row = row(head);
          if (head_row == nullptr) continue;
          Path next = p;
          next.outcome.selects.insert(Int(s, "SELECT_INDEX"));
          // The bad ending is read from the row after the button row, which is also where the
          // branch starts playing. Print applies the same rule.
          if (const json* body = row(head + 1); body != nullptr && Int(*body, "BAD_INDEX") != 0) {
            next.outcome.bad = Int(*body, "BAD_INDEX");
          }
          // The link is only noted here; the path still plays its remaining rows, and Explore
          // follows the link afterwards. An option without a link leaves an earlier one in place.
          if (int link = Int(s, "DIR_INDEX"); link != 0) next.outcome.link = link;
          next.next_row = head + 1;
          next.branch = Int(*head_row, "SCRIPT_TYPE");
          stack.push_back(next);
        }
        p.next_row = -1;  // the path goes on in its branches
        break;
      }
      // Tested after the cut scene and the choice, so an ESCAPE row still counts its own cut, and
      // a choice on it takes precedence.
      if (Int(*r, "ESCAPE") != 0) break;
      ++k;
    }
    if (p.next_row != -1) done.push_back(p.outcome);
  }
  return done;
}

// The result points into directions_, or is null when nothing fits. One matching index is enough
// for a condition, unlike in PickEnding, and an empty NEED_INDEX never matches.
const json* StoryGraph::PickDirection(int scene, const std::set<int>& done, const std::set<int>& cuts,
                                      const std::set<int>& selects) const {
  const json* pick = nullptr;
  for (const auto& r : directions_) {
    const int type = Int(r, "TYPE");
    if ((type != 1 && type != 2) || Int(r, "SCEN_NUMBER") != scene) continue;
    const auto need = Indexes(r, "NEED_INDEX");
    switch (Int(r, "NEED_TYPE")) {
      case 0:
        // The first unconditional row is only a fallback: it never replaces an earlier match,
        // while a matching conditional row replaces whatever was picked, wherever it stands.
        if (pick == nullptr) pick = &r;
        break;
      case 1:
      case 2:
        if (AnyIn(need, done)) pick = &r;
        break;
      case 3:
        if (AnyIn(need, cuts)) pick = &r;
        break;
      case 4:
        if (AnyIn(need, selects)) pick = &r;
        break;
      default:
        break;
    }
  }
  return pick;
}

int StoryGraph::PickEnding(const std::set<int>& done, const std::set<int>& selects) const {
  for (int kind : {kHappy, kNormal, kBad, kHidden}) {
    const json* best = nullptr;
    for (const auto& e : endings_) {
      if (Int(e, "TYPE") != kind || !done.contains(Int(e, "RESULT_INDEX"))) continue;
      const auto need = Indexes(e, "NEED_INDEX");
      bool all = true;
      for (int n : need) all = all && selects.contains(n);
      // The row with the most needed choices wins within a kind, and the earlier row wins a tie.
      // With choice 5 made, a row needing {5} beats one needing nothing, while one needing {5, 9}
      // does not qualify.
      if (all && (best == nullptr || need.size() > Indexes(*best, "NEED_INDEX").size())) best = &e;
    }
    if (best != nullptr) return Int(*best, "INDEX");
  }
  return 0;
}

StoryGraphReport StoryGraph::Explore() const {
  StoryGraphReport report;
  struct Round {
    int scene = 0;
    std::set<int> selects, done, cuts;
    bool operator<(const Round& o) const {
      return std::tie(scene, selects, done, cuts) < std::tie(o.scene, o.selects, o.done, o.cuts);
    }
  };
  std::set<Round> seen;
  std::vector<Round> todo = {Round{}};
  while (!todo.empty()) {
    Round round = todo.back();
    todo.pop_back();
    // Rounds with equal scene and sets have the same future, so each is expanded once. This also
    // ends the search when scenes loop, since the sets only grow and draw on finite tables.
    if (!seen.insert(round).second) continue;
    const json* pick = PickDirection(round.scene, round.done, round.cuts, round.selects);
    if (pick == nullptr) {
      if (int ending = PickEnding(round.done, round.selects); ending != 0) {
        report.endingsReached.insert(ending);
      } else {
        report.errors.push_back("a round ends at scene " + std::to_string(round.scene) + " with no ending");
      }
      continue;
    }
    // A direction may link on to others; follow every chain to its last direction.
    struct Chain {
      int direction;
      Outcome gathered;
      std::vector<int> path;
    };
    std::vector<Chain> chains = {{Int(*pick, "INDEX"), Outcome{}, {}}};
    while (!chains.empty()) {
      Chain c = chains.back();
      chains.pop_back();
      report.directionsPlayed.insert(c.direction);
      if (c.path.size() > 32) continue;  // a link cycle; reported by the lint, not walked forever
      for (const auto& o : PlayDirection(c.direction)) {
        Chain next = c;
        next.path.push_back(c.direction);
        next.gathered.selects.insert(o.selects.begin(), o.selects.end());
        next.gathered.cuts.insert(o.cuts.begin(), o.cuts.end());
        // Checked before the link, so a bad ending stops the chain and its choices never reach a
        // later round.
        if (o.bad != 0) {
          report.badEndingsReached.insert(o.bad);
          continue;
        }
        if (o.link != 0) {
          next.direction = o.link;
          chains.push_back(next);
          continue;
        }
        Round after = round;
        const auto keep = [](std::set<int>& into, const auto& from, const std::set<int>& relevant) {
          for (int x : from) {
            if (relevant.contains(x)) into.insert(x);
          }
        };
        // Every direction in the chain counts as done, not just the picked one. If 10 links to 12
        // and conditions name only 12, the path {10, 12} adds just 12.
        keep(after.selects, next.gathered.selects, relevant_selects_);
        keep(after.cuts, next.gathered.cuts, relevant_cuts_);
        keep(after.done, next.path, relevant_done_);
        // The last direction of the chain decides the next scene. If it is not in the directions
        // table, the scene stays -1.
        after.scene = -1;
        for (const auto& d : directions_) {
          if (Int(d, "INDEX") == next.path.back()) after.scene = Int(d, "NEXT_SCEN_NUMBER");
        }
        todo.push_back(after);
      }
    }
  }
  // Load errors go first, since missing data may explain the unreachable endings listed after
  // them.
  report.errors.insert(report.errors.begin(), errors_.begin(), errors_.end());
  for (const auto& e : endings_) {
    if (!report.endingsReached.contains(Int(e, "INDEX"))) {
      report.errors.push_back("ending " + std::to_string(Int(e, "INDEX")) + " cannot be reached");
    }
  }
  for (const auto& b : bad_endings_) {
    if (!report.badEndingsReached.contains(Int(b, "BAD_INDEX"))) {
      report.errors.push_back("bad ending " + std::to_string(Int(b, "BAD_INDEX")) + " cannot be reached");
    }
  }
  return report;
}

void StoryGraph::Print(std::ostream& out, const StoryGraphReport& report) const {
  static const std::map<int, const char*> kKinds = {{1, "prologue"}, {2, "main"},   {5, "side story"},
                                                     {kHidden, "hidden"}, {kHappy, "happy"}, {kNormal, "normal"}};
  const auto kind = [&](int t) { return kKinds.contains(t) ? kKinds.at(t) : "other"; };
  out << "Directions\n";
  for (const auto& d : directions_) {
    const int index = Int(d, "INDEX");
    const int type = Int(d, "TYPE");
    // The same types PickDirection accepts, so a direction of another type appears only as the
    // target of a choice.
    if (type != 1 && type != 2) continue;
    out << "  " << index << "  scene " << Int(d, "SCEN_NUMBER") << " -> " << Int(d, "NEXT_SCEN_NUMBER") << "  ("
        << kind(type);
    if (int need = Int(d, "NEED_TYPE"); need != 0) {
      out << ", when condition " << need << " on";
      for (int i : Indexes(d, "NEED_INDEX")) out << ' ' << i;
    }
    out << ")" << (report.directionsPlayed.contains(index) ? "" : "  NEVER PLAYED") << "\n";
    auto rows = rows_by_direction_.find(index);
    if (rows == rows_by_direction_.end()) continue;
    for (const auto& r : rows->second) {
      const int code = Sub(r, "SELECT", "SELECT_CODE");
      if (code == 0 || !choices_by_code_.contains(code)) continue;
      out << "      row " << Int(r, "INDEX") << ": choice " << code << "\n";
      for (const auto& s : choices_by_code_.at(code)) {
        out << "        " << Int(s, "SELECT_INDEX") << " -> row " << Int(s, "INDEX_BUTTON");
        if (int q = Int(s, "QTY"); q != 0) out << ", " << q << " clovers";
        if (Int(s, "ADVERTISEMENT") != 0) out << ", ad";
        if (Int(s, "HIDDEN") != 0) out << ", hidden";
        if (int l = Int(s, "DIR_INDEX"); l != 0) out << ", plays on " << l;
        for (const auto& b : rows->second) {
          if (Int(b, "INDEX") == Int(s, "INDEX_BUTTON") + 1 && Int(b, "BAD_INDEX") != 0) {
            out << ", bad ending " << Int(b, "BAD_INDEX");
          }
        }
        out << "\n";
      }
    }
  }
  out << "Endings\n";
  for (const auto& e : endings_) {
    out << "  " << Int(e, "INDEX") << "  " << kind(Int(e, "TYPE")) << ", after " << Int(e, "RESULT_INDEX");
    const auto need = Indexes(e, "NEED_INDEX");
    if (!need.empty()) {
      out << " with choices";
      for (int n : need) out << ' ' << n;
    }
    out << (report.endingsReached.contains(Int(e, "INDEX")) ? "  reachable" : "  UNREACHABLE") << "\n";
  }
  out << "Bad endings\n";
  for (const auto& b : bad_endings_) {
    out << "  " << Int(b, "BAD_INDEX") << "  scene " << Int(b, "SCEN_NUMBER")
        << (report.badEndingsReached.contains(Int(b, "BAD_INDEX")) ? "  reachable" : "  UNREACHABLE") << "\n";
  }
  for (const auto& e : report.errors) out << "error: " << e << "\n";
}

}  // namespace veridane::tools
