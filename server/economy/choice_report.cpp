/*
 * Tallies how far accounts got in the story and which choices they took and bought, then prints
 * the result as text. ChoicePointOwners reads the scripts to learn which direction or episode
 * offers each choice point. BuildChoiceReport takes that map, walks the accounts once, adding up
 * progress records and ledger sales, and attaches the choice points at the end. FormatChoiceReport
 * works from the finished report alone.
 */
#include "server/economy/choice_report.h"

#include <algorithm>
#include <set>

#include "server/economy/user_json.h"

namespace backend::economy {
namespace {

constexpr int kClover = 2000;
// The records a choice or a finished direction is kept in: the episode being played, the side
// story being played, the playthrough and everything ever reached.
constexpr const char* kProgressRecords[] = {"FOLLOWING", "SIDE_FOLLOWING", "ROUND", "SYNTHESIS"};

// Types 1 and 5 are single values and 90 upwards is a range; whatever is left, including an
// unknown type, counts as main.
DirectionKind KindOf(int type) {
  if (type == 1) return DirectionKind::kPrologue;
  if (type == 5) return DirectionKind::kSide;
  if (type >= 90) return DirectionKind::kEnding;
  return DirectionKind::kMain;
}

// Union over the progress records: a choice kept in both ROUND and SYNTHESIS counts once for the
// account.
std::set<int> Gathered(const Json& data, const char* list) {
  std::set<int> out;
  for (const char* record : kProgressRecords) {
    const auto members = MembersOf(data, record, list);
    out.insert(members.begin(), members.end());
  }
  return out;
}

// Rounds half up in whole numbers: 2 of 3 is (200 + 1) / 3 = 67%. A whole of zero gives "-"
// instead of a division by zero.
std::string Percent(int part, int whole) {
  if (whole <= 0) return "-";
  return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

std::string Accounts(int n) { return std::to_string(n) + (n == 1 ? " account" : " accounts"); }

std::string Title(const DirectionTally& d) {
  // Scene 3 with sub-scene 2 reads "3-2"; a sub-scene of 0 is left out.
  const std::string scene =
      std::to_string(d.scene) + (d.sub_scene != 0 ? "-" + std::to_string(d.sub_scene) : std::string());
  switch (d.kind) {
    case DirectionKind::kPrologue:
      return "prologue (direction " + std::to_string(d.index) + ")";
    case DirectionKind::kMain:
      return "scene " + scene + " (direction " + std::to_string(d.index) + ")";
    case DirectionKind::kSide:
      return "side story " + std::to_string(d.index) + " (scene " + scene + ")";
    case DirectionKind::kEnding:
      return "ending " + std::to_string(d.index) + " (scene " + scene + ")";
    case DirectionKind::kEpisode:
      return "character episode " + std::to_string(d.index) + " (scene " + scene + ")";
  }
  return std::to_string(d.index);
}

void FormatPoint(std::string& out, const ChoicePointTally& point) {
  // The shares are of all takings at this point, so an account that holds two of its choices
  // weighs twice.
  int total = 0;
  for (const auto& c : point.choices) total += c.takers;
  out += "  choice point " + std::to_string(point.code) + ":";
  const char* separator = " ";
  for (const auto& c : point.choices) {
    out += separator;
    separator = " | ";
    out += std::to_string(c.choice);
    if (c.price > 0) out += " [" + std::to_string(c.price) + " clovers]";
    if (c.ad) out += " [ad]";
    if (c.timed) out += " [timed]";
    if (c.hidden) out += " [hidden]";
    out += " " + std::to_string(c.takers) + " (" + Percent(c.takers, total) + ")";
    if (c.price > 0)
      out += ", sold " + std::to_string(c.sold) + " for " + std::to_string(c.clovers) + " clovers";
  }
  out += "\n";
}

// Sales of paid choices: a BuySelect request's rows hold the bought choice (+1 of its code) and
// the clovers it took.
void CountSales(const std::vector<LedgerRow>& rows, const ContentTables& tables,
                std::map<int, std::pair<int, long long>>& sales) {
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first + 1;
    // A request's rows are found as a run of neighbours equal in id, time and tag, so the ledger
    // must list them together.
    while (end < rows.size() && rows[end].request_id == rows[first].request_id &&
           rows[end].server_ms == rows[first].server_ms && rows[end].tag == rows[first].tag) {
      ++end;
    }
    if (rows[first].tag == "BuySelect") {
      int choice = 0;
      long long clovers = 0;
      for (std::size_t i = first; i < end; ++i) {
        const LedgerRow& r = rows[i];
        if (r.key != "ITEM") continue;
        // Clover changes are negative when spent, so subtracting adds the price: -30 clovers with
        // +1 of a known choice becomes one sale and 30 clovers.
        if (r.item == kClover && r.change < 0) clovers -= r.change;
        if (r.item != kClover && r.change > 0 && tables.Choice(static_cast<int>(r.item)) != nullptr)
          choice = static_cast<int>(r.item);
      }
      // Without a recognised choice the clovers are dropped, as there is nothing to book them
      // under.
      if (choice != 0) {
        ++sales[choice].first;
        sales[choice].second += clovers;
      }
    }
    first = end;
  }
}

}  // namespace

std::map<int, int> ChoicePointOwners(const ContentTables& tables, const ContentTables::TableReader& read) {
  std::map<int, int> owners;
  const auto scan = [&](int index, const std::string& file) {
    // A missing or malformed script is passed over; unless another script offers its choice
    // points, they have no owner and end among the unplaced ones.
    if (file.empty()) return;
    const auto text = read(file);
    if (!text) return;
    const Json rows = Json::parse(*text, nullptr, false);
    if (!rows.is_array()) return;
    for (const Json& row : rows) {
      // find is called on objects only; the other branch gives row.end(), which the next test
      // rejects.
      const auto select = row.is_object() ? row.find("SELECT") : row.end();
      if (!row.is_object() || select == row.end() || !select->is_object()) continue;
      const auto code = IntOf(select->value("SELECT_CODE", Json(0))).value_or(0);
      // emplace keeps the first owner, so a point offered by several scripts goes to the earliest,
      // directions before episodes.
      if (code != 0) owners.emplace(static_cast<int>(code), index);
    }
  };
  for (const auto& d : tables.directions) scan(d.index, d.file);
  for (const auto& e : tables.episodes) scan(e.index, e.file);
  return owners;
}

ChoiceReport BuildChoiceReport(Transaction& t, const ContentTables& tables,
                               const std::map<int, int>& owners) {
  ChoiceReport report;
  std::map<int, std::size_t> at;  // direction or episode index -> its tally
  for (const auto& d : tables.directions) {
    // Stores positions, not pointers, because the vector may move its elements as it grows. For a
    // repeated index the first tally receives the counts.
    at.emplace(d.index, report.directions.size());
    DirectionTally& tally = report.directions.emplace_back();
    tally.index = d.index;
    tally.kind = KindOf(d.type);
    tally.scene = d.scene;
    tally.sub_scene = d.sub_scene;
  }
  for (const auto& e : tables.episodes) {
    at.emplace(e.index, report.directions.size());
    DirectionTally& tally = report.directions.emplace_back();
    tally.index = e.index;
    tally.kind = DirectionKind::kEpisode;
    tally.scene = e.scene;
  }

  std::map<int, int> takers;
  std::map<int, std::pair<int, long long>> sales;
  for (const auto& uid : t.ListAccounts()) {
    const auto account = t.LoadAccount(uid);
    if (!account) continue;
    const Json& data = account->data;
    ++report.accounts;
    for (const int choice : Gathered(data, "SELECT")) ++takers[choice];
    // Starts as the finished set, and `finished` is counted before anything else is inserted. The
    // directions in play and the episodes held join it afterwards, so each counts once per account
    // under `reached`.
    std::set<int> reached = Gathered(data, "COMPLETE_STORY");
    for (const int done : reached) {
      if (const auto it = at.find(done); it != at.end()) ++report.directions[it->second].finished;
    }
    bool inside = false;
    for (const char* record : {"FOLLOWING", "SIDE_FOLLOWING"}) {
      const int index = static_cast<int>(IntAt(data, record, "INDEX", 0));
      // Index 0 means nothing in play; an index the tables do not know is skipped as well.
      const auto it = index != 0 ? at.find(index) : at.end();
      if (it == at.end()) continue;
      auto& d = report.directions[it->second];
      ++d.playing;
      ++d.stop_rows[static_cast<int>(IntAt(data, record, "SCRIPT_INDEX", 0))];
      reached.insert(index);
      // Only the FOLLOWING record takes the account out of the waiting count: one inside a side
      // story still counts as stopped before its ROUND scene.
      if (std::string_view(record) == "FOLLOWING") inside = true;
    }
    const auto episodes = MembersOf(data, "EPISODE");
    reached.insert(episodes.begin(), episodes.end());
    for (const int index : reached) {
      if (const auto it = at.find(index); it != at.end()) ++report.directions[it->second].reached;
    }
    if (!inside) ++report.waiting_at_scene[static_cast<int>(IntAt(data, "ROUND", "MAIN_INDEX", 0))];
    // Called per account, so rows of two accounts never fall into one request.
    CountSales(t.ReadLedger(uid), tables, sales);
  }

  // The choice points, each under the direction whose script offers it, in the order of the tables.
  std::map<int, ChoicePointTally> points;
  for (const auto& c : tables.choices) {
    // Groups choices by code; the map later yields the points in ascending code, with the choices
    // of each in table order.
    auto& point = points[c.code];
    point.code = c.code;
    const auto sold = sales.find(c.index);
    // takers[...] yields 0 for a choice nobody took, so untaken choices are still listed.
    point.choices.push_back({c.index, takers[c.index], c.price, c.advertisement != 0, c.time_limit != 0,
                             c.hidden != 0, sold == sales.end() ? 0 : sold->second.first,
                             sold == sales.end() ? 0 : sold->second.second});
  }
  for (auto& [code, point] : points) {
    const auto owner = owners.find(code);
    const auto it = owner == owners.end() ? at.end() : at.find(owner->second);
    // Covers both a code without an owner and an owner missing from the tables.
    if (it == at.end()) {
      report.unplaced.push_back(std::move(point));
    } else {
      report.directions[it->second].points.push_back(std::move(point));
    }
  }
  return report;
}

std::string FormatChoiceReport(const ChoiceReport& report) {
  std::string out = Accounts(report.accounts) + "\n";
  for (const auto& d : report.directions) {
    out += Title(d) + ": reached " + std::to_string(d.reached) + " (" + Percent(d.reached, report.accounts) +
           "), finished " + std::to_string(d.finished) + ", stopped inside " + std::to_string(d.playing);
    if (!d.stop_rows.empty()) {
      out += " (";
      const char* separator = "";
      for (const auto& [row, n] : d.stop_rows) {
        out += separator + std::string("row ") + std::to_string(row) + ": " + std::to_string(n);
        separator = ", ";
      }
      out += ")";
    }
    out += "\n";
    for (const auto& point : d.points) FormatPoint(out, point);
  }
  if (!report.unplaced.empty()) {
    out += "choice points no direction offers:\n";
    for (const auto& point : report.unplaced) FormatPoint(out, point);
  }
  out += "stopped before a scene:";
  if (report.waiting_at_scene.empty()) out += " none";
  const char* separator = " ";
  for (const auto& [scene, n] : report.waiting_at_scene) {
    out += separator + std::string("scene ") + std::to_string(scene) + ": " + std::to_string(n);
    separator = ", ";
  }
  out += "\n";

  // What sells, best first.
  std::vector<ChoiceTally> paid;
  const auto add_paid = [&](const std::vector<ChoicePointTally>& points) {
    for (const auto& point : points) {
      for (const auto& c : point.choices) {
        if (c.price > 0) paid.push_back(c);
      }
    }
  };
  for (const auto& d : report.directions) add_paid(d.points);
  add_paid(report.unplaced);
  std::stable_sort(paid.begin(), paid.end(), [](const ChoiceTally& a, const ChoiceTally& b) {
    // Most clovers first, then most sales; the stable sort leaves equal ones in report order.
    return a.clovers != b.clovers ? a.clovers > b.clovers : a.sold > b.sold;
  });
  out += "paid choices:";
  if (paid.empty()) out += " none";
  out += "\n";
  for (const auto& c : paid) {
    // The two counts may differ: `sold` adds up ledger purchases, repeats included, while `takers`
    // counts accounts whose progress records hold the choice.
    out += "  " + std::to_string(c.choice) + " [" + std::to_string(c.price) + " clovers]: sold " +
           std::to_string(c.sold) + " for " + std::to_string(c.clovers) + " clovers, taken by " +
           Accounts(c.takers) + "\n";
  }
  return out;
}

}  // namespace backend::economy
