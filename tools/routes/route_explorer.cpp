#include "tools/routes/route_explorer.h"

#include <fmt/format.h>

#include <algorithm>
#include <queue>

#include "client/data/constants.h"
#include "client/data/story_kinds.h"
#include "client/rules/choice_rules.h"
#include "client/rules/row_walk.h"
#include "client/rules/story_rules.h"

namespace routes {

using namespace Vantor;

namespace {

// A small set of indexes kept sorted in one block: states are copied and compared far more often
// than they change.
class IndexSet {
 public:
  IndexSet() = default;
  IndexSet(std::initializer_list<int> xs) {
    for (int x : xs) insert(x);
  }
  void insert(int x) {
    auto it = std::lower_bound(v_.begin(), v_.end(), x);
    if (it == v_.end() || *it != x) v_.insert(it, x);
  }
  void insert(const IndexSet& other) {
    for (int x : other.v_) insert(x);
  }
  void erase(int x) {
    auto it = std::lower_bound(v_.begin(), v_.end(), x);
    if (it != v_.end() && *it == x) v_.erase(it);
  }
  [[nodiscard]] bool contains(int x) const { return std::binary_search(v_.begin(), v_.end(), x); }
  void clear() { v_.clear(); }
  [[nodiscard]] std::vector<int>::const_iterator begin() const { return v_.begin(); }
  [[nodiscard]] std::vector<int>::const_iterator end() const { return v_.end(); }
  [[nodiscard]] const std::vector<int>& list() const { return v_; }
  friend auto operator<=>(const IndexSet&, const IndexSet&) = default;

 private:
  std::vector<int> v_;
};

// The steps of a route so far, shared by every node that goes on from it.
struct Trail {
  std::shared_ptr<const Trail> before;
  std::string step;
};
using TrailPtr = std::shared_ptr<const Trail>;

TrailPtr Extend(TrailPtr trail, const std::vector<std::string>& steps) {
  for (const auto& s : steps) trail = std::make_shared<const Trail>(Trail{trail, s});
  return trail;
}

std::vector<std::string> Steps(const TrailPtr& trail, const std::vector<std::string>& last) {
  std::vector<std::string> out;
  for (const Trail* t = trail.get(); t != nullptr; t = t->before.get()) out.push_back(t->step);
  std::reverse(out.begin(), out.end());
  out.insert(out.end(), last.begin(), last.end());
  return out;
}

// Indexes that some condition of the tables looks at; a state keeps only these, so rounds that
// differ in nothing any condition reads are one state.
struct Relevant {
  std::set<int> done, selects, cuts;
};

// What an account keeps from one playthrough to the next. It only grows, and more of it never
// closes a way (it opens side stories and hidden choices, and owned choices cost nothing), so
// everything reachable is found by playing rounds on the account of all earlier rounds until
// it stops growing.
struct Account {
  IndexSet synthDone, synthSelects, synthCuts;
  IndexSet owned;  // bought choices
  IndexSet sides;  // side stories played
  bool imageReward = false;
  bool failedRound = false;  // a bad ending was accepted, so rounds also start at scene 1
  friend auto operator<=>(const Account&, const Account&) = default;
};

// A round between two episodes (or before replaying one after hearts).
struct State {
  int scene = 0;
  int replay = 0;  // the direction to play again after hearts bought the way back; 0: the scene's
  IndexSet roundSelects, roundDone, roundCuts;
  IndexSet followSelects, followDone, followCuts;  // carried into a replay
  friend auto operator<=>(const State&, const State&) = default;
};

struct Node {
  Cost cost;
  std::size_t order = 0;
  State state;
  TrailPtr steps;
  int viaRow = 0;
  // Bought in this round. Not part of the state: the cheapest node of a state is the one walked
  // on, and what the others bought still reaches the account, so later rounds see it.
  IndexSet owned;  // DIRECTION_SEQ row whose NEXT_SCEN_NUMBER led here
  bool operator>(const Node& o) const { return std::tie(cost, order) > std::tie(o.cost, o.order); }
};

// One way through one direction (and the directions it links on to).
struct Walk {
  const BASE_DIRECTION_SEQ_DATA* direction = nullptr;
  const DirectionFile* file = nullptr;
  RowWalk::Cursor cursor;
  const EPISODE_DATA* row = nullptr;
  IndexSet selects, done, cuts;  // of the episode's record, what some condition reads
  IndexSet owned;
  int spent = 0;  // clovers spent on this walk
  bool imageReward = false;
  int bad = 0;
  int link = 0;
  int linkFrom = 0;  // SELECT row that named the link
  int links = 0;
  Cost cost;
  TrailPtr trail;                  // the route before this walk
  std::vector<std::string> steps;  // the directions of this walk and their choices
};

enum class Rules { kStory, kEpisode };

void Keep(IndexSet& into, const IndexSet& from, const std::set<int>& relevant) {
  for (int x : from) {
    if (relevant.contains(x)) into.insert(x);
  }
}

std::vector<int> List(const IndexSet& s) { return s.list(); }

class Explorer {
 public:
  Explorer(const StoryTables& t, const ExploreOptions& o) : t_(t), o_(o) {
    for (std::size_t i = 0; i < t_.choices.rows.size(); ++i) {
      byCode_[t_.choices.rows[i].SELECT_CODE].push_back(i);
    }
    for (const auto& d : t_.directions.rows) {
      const auto need = Needs(d.NEED_INDEX);
      switch (d.NEED_TYPE) {
        case 1: case 2: case 5: case 6: case 7: rel_.done.insert(need.begin(), need.end()); break;
        case 3: rel_.cuts.insert(need.begin(), need.end()); break;
        case 4: rel_.selects.insert(need.begin(), need.end()); break;
        default: break;
      }
    }
    for (const auto& e : t_.endings.rows) {
      rel_.done.insert(e.RESULT_INDEX);
      rel_.done.insert(e.INDEX);
      for (int n : Needs(e.NEED_INDEX)) rel_.selects.insert(n);
    }
    for (const auto& b : t_.badEndings.rows) rel_.done.insert(b.BAD_INDEX);
    minClovers_ = t_.Value(Constants::kIVALUE_MIN_USED_CLOVER_FOR_HIDDEN);
    gate_ = o_.hiddenGate ? o_.hiddenGate : [this](const USER_DATA& u) {
      return StoryRules::HiddenChoiceOpen(u, t_.endings.rows, t_.badEndings.rows, t_.directions.rows,
                                          t_.Value(Constants::kIVALUE_MIN_BAD_ENDING_COUNT_FOR_HIDDEN), minClovers_);
    };
  }

  RouteReport Run() {
    References();
    Search();
    Episodes();
    Unreached();
    report_.errors.assign(errors_.begin(), errors_.end());
    return std::move(report_);
  }

 private:
  static std::vector<int> Needs(const std::vector<INDEX_DATA>& list) {
    std::vector<int> out;
    for (const auto& n : list) out.push_back(n.INDEX);
    return out;
  }

  void Error(const std::string& file, int row, const std::string& field, const std::string& text) {
    errors_.insert({file, row, field, text});
  }

  int FileRow(const DirectionFile& f, int index) const {
    auto it = f.fileRow.find(index);
    return it == f.fileRow.end() ? 0 : it->second;
  }

  int Spent(const IndexSet& owned) const {
    int sum = 0;
    for (const auto& c : t_.choices.rows) {
      if (owned.contains(c.SELECT_INDEX)) sum += c.QTY;
    }
    return sum;
  }

  USER_DATA UserOf(const State& s, const IndexSet& boughtInRound) const {
    const Account& a = account_;
    USER_DATA u;
    u.ROUND.MAIN_INDEX = s.scene;
    u.ROUND.SELECT = List(s.roundSelects);
    u.ROUND.COMPLETE_STORY = List(s.roundDone);
    u.ROUND.CUT_SCENE = List(s.roundCuts);
    u.SYNTHESIS.COMPLETE_STORY = List(a.synthDone);
    u.SYNTHESIS.SELECT = List(a.synthSelects);
    u.SYNTHESIS.CUT_SCENE = List(a.synthCuts);
    IndexSet owned = a.owned;
    owned.insert(boughtInRound);
    ITEM_DATA used;
    used.INDEX = Constants::kITEM_CLOVER;
    used.QTY = Spent(owned);
    u.CONSUME_ITEM.push_back(used);
    u.SIDE_STORY = List(a.sides);
    return u;
  }

  const DIRECTION_SEQ_DATA* Direction(int index) const {
    for (const auto& d : t_.directions.rows) {
      if (d.INDEX == index) return &d;
    }
    return nullptr;
  }
  int DirectionRow(int index) const {
    for (std::size_t i = 0; i < t_.directions.rows.size(); ++i) {
      if (t_.directions.rows[i].INDEX == index) return static_cast<int>(i + 1);
    }
    return 0;
  }

  // A walk at the first row of a direction, as Play starts the stepper.
  bool Start(Walk& w, const BASE_DIRECTION_SEQ_DATA& d) {
    const DirectionFile* f = t_.File(d.DIRECTION_FILE);
    if (f == nullptr || !f->present) return false;  // the lint names the missing file
    w.direction = &d;
    w.file = f;
    w.cursor = {};
    report_.directionsPlayed.insert(d.INDEX);
    w.row = RowWalk::MoveTo([f](int k) { return f->Row(k); }, w.cursor, 1, 0);
    w.steps.push_back(std::to_string(d.INDEX));
    return true;
  }

  // Every way to the end of the walk's direction, following its choices.
  std::vector<Walk> Walks(Walk start, bool hiddenOpen, Rules rules) {
    std::vector<Walk> finished;
    std::vector<Walk> stack = {std::move(start)};
    while (!stack.empty()) {
      Walk w = std::move(stack.back());
      stack.pop_back();
      for (;;) {
        const DirectionFile* f = w.file;
        auto rowOf = [f](int k) { return f->Row(k); };
        if (w.row == nullptr) {
          if (rules == Rules::kStory && w.link != 0) {
            if (!FollowLink(w)) break;
            continue;
          }
          finished.push_back(std::move(w));
          break;
        }
        report_.rowsReached[f->file].insert(w.row->INDEX);
        if (rel_.cuts.contains(w.row->CUT_SCENE.CUT_NAME)) w.cuts.insert(w.row->CUT_SCENE.CUT_NAME);
        if (w.row->SELECT.SELECT_CODE == 0) {
          w.row = RowWalk::MoveTo(rowOf, w.cursor, w.cursor.index + 1, 0);
          continue;
        }
        Choose(w, hiddenOpen, rules, stack);
        break;
      }
    }
    return finished;
  }

  // PlayDirection: the finished direction is recorded and the linked one plays from its start.
  bool FollowLink(Walk& w) {
    const int link = w.link;
    w.link = 0;
    if (rel_.done.contains(w.direction->INDEX)) w.done.insert(w.direction->INDEX);
    const DIRECTION_SEQ_DATA* next = Direction(link);
    if (next == nullptr) {
      Error(t_.choices.file, w.linkFrom, "DIR_INDEX", fmt::format("the choice plays direction {} next, which DIRECTION_SEQ lacks", link));
      return false;
    }
    if (++w.links > 32) {
      Error(t_.choices.file, w.linkFrom, "DIR_INDEX", fmt::format("directions link on to each other without end (through {})", link));
      return false;
    }
    return Start(w, *next);
  }

  void Choose(Walk& w, bool hiddenOpen, Rules rules, std::vector<Walk>& stack) {
    const DirectionFile* f = w.file;
    auto rowOf = [f](int k) { return f->Row(k); };
    const int code = w.row->SELECT.SELECT_CODE;
    const int at = FileRow(*f, w.row->INDEX);
    auto it = byCode_.find(code);
    if (it == byCode_.end()) {
      Error(f->file, at, "SELECT.SELECT_CODE", fmt::format("no row of {} carries choice code {}", t_.choices.file, code));
      return;
    }
    std::vector<ChoiceRules::Choice> group;
    std::vector<bool> owned;
    for (std::size_t i : it->second) {
      const SELECT_DATA& c = t_.choices.rows[i];
      group.push_back({c.SELECT_INDEX, c.QTY, c.ADVERTISEMENT != 0, c.HIDDEN != 0, !c.IMAGE.empty()});
      owned.push_back(w.owned.contains(c.SELECT_INDEX));
    }
    reachedGroups_.insert(code);
    const bool timed = rules == Rules::kStory && w.row->SELECT.TIME_LIMIT != 0;
    std::vector<std::size_t> offered;
    if (rules == Rules::kEpisode) {
      for (std::size_t i = 0; i < group.size(); ++i) offered.push_back(i);  // the chat offers every reply
    } else {
      offered = ChoiceRules::Offered(group, timed, hiddenOpen);
    }
    if (offered.empty()) {
      Error(f->file, at, "SELECT.SELECT_CODE",
            fmt::format("soft-lock: every choice of code {} can be hidden, leaving nothing to touch", code));
      return;
    }
    if (timed) {
      const auto taken = ChoiceRules::TakenOnTimeOut(group, offered, owned);
      const auto& first = group[taken.front()];
      if (!ChoiceRules::FreeToTake(first.price, owned[taken.front()])) {
        Error(f->file, at, "SELECT.TIME_LIMIT",
              fmt::format("soft-lock: the free choices of timed code {} can all be hidden, so running out of time "
                          "asks to buy choice {}",
                          code, first.selectIndex));
      }
    }
    const bool pictures = std::any_of(group.begin(), group.end(), [](const auto& c) { return c.image; });
    bool reward = w.imageReward || account_.imageReward;
    const bool anyPaid = std::any_of(offered.begin(), offered.end(), [&](std::size_t i) { return group[i].price != 0; });
    if (rules == Rules::kStory && pictures && !timed && anyPaid) reward = true;  // the image-choice tutorial's gift
    if (rules == Rules::kStory) {
      const int balance = o_.grant.clovers + (reward ? t_.Value(Constants::kIVALUE_TUTORIAL_IMAGE_SELECT_REWARD) : 0) -
                          w.cost.clovers;
      const bool affordable = std::any_of(offered.begin(), offered.end(), [&](std::size_t i) {
        return group[i].ad || ChoiceRules::FreeToTake(group[i].price, owned[i]) || group[i].price <= balance;
      });
      if (!affordable) {
        Error(f->file, at, "SELECT.SELECT_CODE",
              fmt::format("soft-lock: on some route no choice of code {} can be afforded from a new account's "
                          "clovers ({} left)",
                          code, balance));
      }
    }
    for (std::size_t i : offered) {
      const std::size_t tableRow = it->second[i];
      const SELECT_DATA& c = t_.choices.rows[tableRow];
      Walk b = w;
      b.imageReward = reward;
      std::string note;
      if (rules == Rules::kStory && c.QTY != 0 && !owned[i]) {
        b.cost.clovers += c.QTY;
        b.spent += c.QTY;
        b.owned.insert(c.SELECT_INDEX);
        note = fmt::format(" ({} clovers)", c.QTY);
      } else if (rules == Rules::kStory && c.ADVERTISEMENT != 0) {
        note = " (ad)";
      }
      if (c.HIDDEN != 0) {
        hiddenOffered_.insert(c.SELECT_INDEX);
        note += " (hidden)";
      }
      if (rel_.selects.contains(c.SELECT_INDEX)) b.selects.insert(c.SELECT_INDEX);
      report_.choicesTaken.insert(c.SELECT_INDEX);
      b.steps.back() += (b.steps.back().find(':') == std::string::npos ? ": " : ", ") + std::to_string(c.SELECT_INDEX) + note;
      if (f->Row(c.INDEX_BUTTON) == nullptr) {
        Error(t_.choices.file, static_cast<int>(tableRow + 1), "INDEX_BUTTON",
              fmt::format("the choice leads to row {}, which {} lacks", c.INDEX_BUTTON, f->file));
      } else {
        report_.rowsReached[f->file].insert(c.INDEX_BUTTON);  // the branch head is the button's text
      }
      const auto step = RowWalk::AfterChoice(rowOf, c.INDEX_BUTTON);
      if (rules == Rules::kStory) {
        if (step.badIndex != 0) b.bad = step.badIndex;
        if (c.DIR_INDEX != 0) {
          b.link = c.DIR_INDEX;
          b.linkFrom = static_cast<int>(tableRow + 1);
        }
      }
      b.cursor.inBranch = true;
      b.row = RowWalk::MoveTo(rowOf, b.cursor, step.next, step.scriptType);
      stack.push_back(std::move(b));
    }
  }

  Walk Begin(const Node& n) const {
    Walk w;
    w.cost = n.cost;
    w.owned = account_.owned;
    w.owned.insert(n.owned);
    w.trail = n.steps;
    w.selects = n.state.followSelects;
    w.done = n.state.followDone;
    w.cuts = n.state.followCuts;
    return w;
  }

  // The round's and the episode's lists go into the account's summary: the round is over.
  void EndRound(const State& s, const Walk& w) {
    Account& a = next_;
    Keep(a.synthDone, s.roundDone, rel_.done);
    Keep(a.synthDone, w.done, rel_.done);
    Keep(a.synthSelects, s.roundSelects, rel_.selects);
    Keep(a.synthSelects, w.selects, rel_.selects);
    Keep(a.synthCuts, s.roundCuts, rel_.cuts);
    Keep(a.synthCuts, w.cuts, rel_.cuts);
    Settle(w);
  }

  void Settle(const Walk& w) {
    next_.owned.insert(w.owned);
    next_.imageReward = next_.imageReward || w.imageReward;
  }

  void Record(std::map<int, Route>& into, int index, const Walk& w, const std::vector<std::string>& more = {}) {
    auto it = into.find(index);
    if (it == into.end() || (it->second.round == round_ && w.cost < it->second.cost)) {
      auto steps = Steps(w.trail, w.steps);
      steps.insert(steps.end(), more.begin(), more.end());
      into[index] = Route{w.cost, std::move(steps), round_};
    }
  }

  void Push(Node n) {
    n.order = order_++;
    queue_.push(std::move(n));
  }

  // Rounds on the account of all earlier rounds, until the account stops growing.
  void Search() {
    for (round_ = 1;; ++round_) {
      next_ = account_;
      settled_.clear();
      sidesTried_.clear();
      Push(Node{});
      if (account_.failedRound) {
        Node restart;
        restart.state.scene = 1;
        Push(restart);
      }
      while (!queue_.empty()) {
        Node n = queue_.top();
        queue_.pop();
        if (!settled_.insert(n.state).second) continue;
        if (++report_.statesExplored > o_.maxStates) {
          Error(t_.directions.file, 0, "", fmt::format("the story has more than {} states; exploration stopped", o_.maxStates));
          return;
        }
        Expand(n);
      }
      if (next_ == account_) break;
      account_ = next_;
    }
  }

  void Expand(const Node& n) {
    const State& s = n.state;
    const USER_DATA user = UserOf(s, n.owned);
    const bool open = gate_(user);
    if (s.replay == 0) SideStories(n, user, open);

    const BASE_DIRECTION_SEQ_DATA* play = nullptr;
    const ENDING_SEQ_DATA* ending = nullptr;
    if (s.replay != 0) {
      play = Direction(s.replay);
    } else if (const DIRECTION_SEQ_DATA* d = StoryRules::PickMainStory(t_.directions.rows, user.ROUND)) {
      play = d;
    } else if ((ending = StoryRules::PickEnding(t_.endings.rows, user.ROUND, StoryRules::EndingOrder()))) {
      play = ending;
    } else {
      Error(t_.directions.file, n.viaRow, n.viaRow != 0 ? "NEXT_SCEN_NUMBER" : "",
            fmt::format("soft-lock: a round reaches scene {}, which no direction plays, and no ending qualifies",
                        s.scene));
      return;
    }
    if (play == nullptr) return;
    for (Walk& o : Outcomes(n, *play, open)) {
      State next = s;
      IndexSet owned = o.owned;
      for (int c : account_.owned) owned.erase(c);
      next_.owned.insert(o.owned);
      next.replay = 0;
      next.followSelects.clear();
      next.followDone.clear();
      next.followCuts.clear();
      if (ending != nullptr) {
        o.done.insert(ending->INDEX);
        Record(report_.endings, ending->INDEX, o);
        EndRound(s, o);
        continue;
      }
      if (o.bad != 0) {
        Record(report_.badEndings, o.bad, o);
        // Hearts buy the way back: the bad ending counts in the round and the direction plays again,
        // its choices so far still in the episode's record.
        Node hearts{o.cost, 0, next, Extend(o.trail, o.steps), n.viaRow, owned};
        hearts.state.roundDone.insert(o.bad);
        hearts.state.replay = o.direction->INDEX;
        hearts.state.followSelects = o.selects;
        hearts.state.followDone = o.done;
        hearts.state.followCuts = o.cuts;
        hearts.cost.hearts += std::max(1, t_.Value(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING));
        hearts.steps = Extend(hearts.steps, {fmt::format("bad ending {}, hearts", o.bad)});
        Push(std::move(hearts));
        // Accepted: the round ends in failure; the next starts again at scene 1.
        o.done.insert(o.bad);
        EndRound(s, o);
        next_.failedRound = true;
        continue;
      }
      o.done.insert(o.direction->INDEX);  // kept below only when a condition reads it
      Keep(next.roundDone, o.done, rel_.done);
      Keep(next.roundSelects, o.selects, rel_.selects);
      Keep(next.roundCuts, o.cuts, rel_.cuts);
      next.scene = o.direction->NEXT_SCEN_NUMBER;
      Push(Node{o.cost, 0, next, Extend(o.trail, o.steps), DirectionRow(o.direction->INDEX), owned});
    }
  }

  // Every way through a direction from a node. A direction plays the same from every node with
  // the same owned choices, clovers spent, gate and episode record, so its walks are kept.
  std::vector<Walk> Outcomes(const Node& n, const BASE_DIRECTION_SEQ_DATA& play, bool open) {
    Walk w = Begin(n);
    WalkKey key{play.INDEX, open, w.owned, n.cost.clovers, w.selects, w.done, w.cuts,
                account_.imageReward || w.imageReward};
    auto it = walks_.find(key);
    if (it == walks_.end()) {
      w.cost = Cost{n.cost.clovers, 0, 0};
      std::vector<Walk> made;
      if (Start(w, play)) made = Walks(std::move(w), open, Rules::kStory);
      it = walks_.emplace(std::move(key), std::move(made)).first;
    }
    std::vector<Walk> out = it->second;
    for (Walk& o : out) {
      o.cost.hearts += n.cost.hearts;
      o.cost.keys += n.cost.keys;
      o.trail = n.steps;
    }
    return out;
  }

  // A side story bought and played between two episodes; what it gives the account counts from
  // the next round on.
  void SideStories(const Node& n, const USER_DATA& user, bool open) {
    for (const auto& side : t_.directions.rows) {
      if (side.TYPE != StoryKind::kSideStory || !StoryRules::SideStoryBuyable(side, user)) continue;
      // Nodes come cheapest first, so the first that can buy it has the cheapest way there; the
      // story plays the same from any other, but for the hidden choices the gate lets through.
      if (!sidesTried_.insert({side.INDEX, open}).second) continue;
      Walk w = Begin(n);
      w.selects.clear();
      w.done.clear();
      w.cuts.clear();
      w.cost.keys += account_.sides.contains(side.INDEX) ? 0 : side.QTY;
      if (!Start(w, side)) continue;
      w.steps.back() = "side " + w.steps.back();
      for (Walk& o : Walks(std::move(w), open, Rules::kStory)) {
        Record(report_.sideStories, side.INDEX, o);
        next_.sides.insert(side.INDEX);
        Keep(next_.synthDone, {side.INDEX}, rel_.done);
        Keep(next_.synthCuts, o.cuts, rel_.cuts);
        Settle(o);
      }
    }
  }

  // Character episodes: bought with clovers, played through the chat screens, whose replies are
  // all on offer and cost nothing.
  void Episodes() {
    round_ = 1;  // bought whenever the player likes
    std::map<int, int> intimacyFrom;  // character -> points the story's choices can give
    for (const auto& c : t_.choices.rows) {
      if (c.INTIMACY.QTY > 0 && report_.choicesTaken.contains(c.SELECT_INDEX)) intimacyFrom[c.INTIMACY.INDEX] += c.INTIMACY.QTY;
    }
    int topLevel = 0;
    for (const auto& l : t_.intimacy.rows) topLevel = std::max(topLevel, l.LV);
    for (std::size_t i = 0; i < t_.episodes.rows.size(); ++i) {
      const auto& e = t_.episodes.rows[i];
      const int row = static_cast<int>(i + 1);
      if (e.NEED_TYPE == EPISODE_SEQ_DATA::kTYPE::Intimacy &&
          (e.NEED_VALUE > topLevel || (e.NEED_VALUE > 0 && !intimacyFrom.contains(e.CHAR_CODE)))) {
        Error(t_.episodes.file, row, "NEED_VALUE",
              fmt::format("intimacy level {} with character {} is reached on no route", e.NEED_VALUE, e.CHAR_CODE));
      }
      const DirectionFile* f = t_.File(e.DIRECTION_FILE);
      if (f == nullptr || !f->present) continue;
      BASE_DIRECTION_SEQ_DATA as;
      as.INDEX = e.INDEX;
      as.DIRECTION_FILE = e.DIRECTION_FILE;
      Walk w;
      w.file = f;
      w.direction = &as;
      w.row = RowWalk::MoveTo([f](int k) { return f->Row(k); }, w.cursor, 1, 0);
      w.cost.clovers = e.QTY;
      w.steps.push_back("episode " + std::to_string(e.INDEX));
      for (Walk& o : Walks(std::move(w), false, Rules::kEpisode)) {
        Record(report_.episodes, e.INDEX, o);
      }
    }
  }

  // References that lead nowhere, whatever the route.
  void References() {
    std::set<int> directions, endings, bads, selects, cuts;
    for (const auto& d : t_.directions.rows) directions.insert(d.INDEX);
    for (const auto& e : t_.endings.rows) endings.insert(e.INDEX);
    for (const auto& b : t_.badEndings.rows) bads.insert(b.BAD_INDEX);
    for (const auto& c : t_.choices.rows) selects.insert(c.SELECT_INDEX);
    for (const auto& [name, f] : t_.files) {
      for (const auto& [index, row] : f.rows) {
        if (row.CUT_SCENE.CUT_NAME != 0) cuts.insert(row.CUT_SCENE.CUT_NAME);
        if (row.BAD_INDEX != 0 && !bads.contains(row.BAD_INDEX)) {
          Error(f.file, FileRow(f, index), "BAD_INDEX", fmt::format("bad ending {} is not a row of {}", row.BAD_INDEX, t_.badEndings.file));
        }
      }
    }
    const auto check = [&](const std::string& file, int row, const std::string& field, int value,
                           const std::set<int>& in, const char* what) {
      if (!in.contains(value)) Error(file, row, field, fmt::format("{} is no {}", value, what));
    };
    for (std::size_t i = 0; i < t_.directions.rows.size(); ++i) {
      const auto& d = t_.directions.rows[i];
      const int row = static_cast<int>(i + 1);
      for (int need : Needs(d.NEED_INDEX)) {
        switch (d.NEED_TYPE) {
          case 1: check(t_.directions.file, row, "NEED_INDEX", need, directions, "direction"); break;
          case 2: case 5: case 6: check(t_.directions.file, row, "NEED_INDEX", need, endings, "ending"); break;
          case 7: check(t_.directions.file, row, "NEED_INDEX", need, bads, "bad ending"); break;
          case 3: check(t_.directions.file, row, "NEED_INDEX", need, cuts, "cut scene any row shows"); break;
          case 4: check(t_.directions.file, row, "NEED_INDEX", need, selects, "choice"); break;
          default: break;
        }
      }
    }
    for (std::size_t i = 0; i < t_.endings.rows.size(); ++i) {
      const auto& e = t_.endings.rows[i];
      const int row = static_cast<int>(i + 1);
      check(t_.endings.file, row, "RESULT_INDEX", e.RESULT_INDEX, directions, "direction");
      for (int need : Needs(e.NEED_INDEX)) check(t_.endings.file, row, "NEED_INDEX", need, selects, "choice");
    }
    for (std::size_t i = 0; i < t_.choices.rows.size(); ++i) {
      const auto& c = t_.choices.rows[i];
      if (c.DIR_INDEX != 0) check(t_.choices.file, static_cast<int>(i + 1), "DIR_INDEX", c.DIR_INDEX, directions, "direction");
    }
  }

  void Unreached() {
    for (std::size_t i = 0; i < t_.endings.rows.size(); ++i) {
      if (!report_.endings.contains(t_.endings.rows[i].INDEX)) {
        Error(t_.endings.file, static_cast<int>(i + 1), "INDEX", "no route reaches this ending");
      }
    }
    for (std::size_t i = 0; i < t_.badEndings.rows.size(); ++i) {
      if (!report_.badEndings.contains(t_.badEndings.rows[i].BAD_INDEX)) {
        Error(t_.badEndings.file, static_cast<int>(i + 1), "BAD_INDEX", "no route reaches this bad ending");
      }
    }
    std::set<std::string> played;  // direction files some route played
    for (std::size_t i = 0; i < t_.directions.rows.size(); ++i) {
      const auto& d = t_.directions.rows[i];
      if (report_.directionsPlayed.contains(d.INDEX)) {
        played.insert(d.DIRECTION_FILE);
        continue;
      }
      Error(t_.directions.file, static_cast<int>(i + 1), d.TYPE == StoryKind::kSideStory ? "NEED_INDEX" : "INDEX",
            d.TYPE == StoryKind::kSideStory ? "no route meets this side story's condition" : "no route plays this direction");
    }
    for (const auto& e : t_.endings.rows) {
      if (report_.endings.contains(e.INDEX)) played.insert(e.DIRECTION_FILE);
    }
    for (const auto& e : t_.episodes.rows) played.insert(e.DIRECTION_FILE);
    for (const auto& name : played) {
      const DirectionFile* f = t_.File(name);
      if (f == nullptr || !f->present) continue;
      const auto& reached = report_.rowsReached[f->file];
      for (const auto& [index, row] : f->rows) {
        if (!reached.contains(index)) Error(f->file, FileRow(*f, index), "INDEX", "no route reaches this row");
      }
    }
    for (std::size_t i = 0; i < t_.choices.rows.size(); ++i) {
      const auto& c = t_.choices.rows[i];
      if (c.HIDDEN != 0 && reachedGroups_.contains(c.SELECT_CODE) && !hiddenOffered_.contains(c.SELECT_INDEX)) {
        Error(t_.choices.file, static_cast<int>(i + 1), "HIDDEN", "the gate of this hidden choice opens on no route");
      }
    }
  }

  const StoryTables& t_;
  const ExploreOptions& o_;
  std::function<bool(const USER_DATA&)> gate_;
  std::map<int, std::vector<std::size_t>> byCode_;
  Relevant rel_;
  int minClovers_ = 0;
  std::priority_queue<Node, std::vector<Node>, std::greater<>> queue_;
  std::set<State> settled_;
  Account account_, next_;
  std::set<std::pair<int, bool>> sidesTried_;
  struct WalkKey {
    int direction;
    bool open;
    IndexSet owned;
    int clovers;
    IndexSet selects, done, cuts;
    bool reward;
    friend auto operator<=>(const WalkKey&, const WalkKey&) = default;
  };
  std::map<WalkKey, std::vector<Walk>> walks_;
  int round_ = 1;
  std::size_t order_ = 0;
  std::set<int> reachedGroups_, hiddenOffered_;
  std::set<Finding> errors_;
  RouteReport report_;
};

}  // namespace

RouteReport ExploreRoutes(const StoryTables& tables, const ExploreOptions& options) {
  return Explorer(tables, options).Run();
}

}  // namespace routes
