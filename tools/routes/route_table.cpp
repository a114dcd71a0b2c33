/*
 * Joins the story tables with the explorer's report and prints the result. RouteRows walks the
 * tables, not the report, and looks each index up in the report's map for its kind, so an entry
 * that no route reaches still gets a row. PrintRouteTable lays those rows out as aligned text, and
 * StoryPage builds its HTML table from the same rows. ToString stands apart and formats one error
 * at a time.
 */
#include "tools/routes/route_table.h"

#include <fmt/format.h>

#include "client/data/story_kinds.h"

namespace routes {

std::string ToString(const Finding& f) {
  std::string out = f.file;
  // Rows count from 1, so row 0 means the whole file and is left out, as is an empty field: a
  // missing table prints as its file, then "error", then the text.
  if (f.row > 0) out += ": row " + std::to_string(f.row);
  if (!f.field.empty()) out += ": " + f.field;
  return out + ": error: " + f.text;
}

namespace {

std::string Kind(int type) {
  switch (type) {
    case Vantor::StoryKind::kHiddenEnding: return "hidden ending";
    case Vantor::StoryKind::kHappyEnding: return "happy ending";
    case Vantor::StoryKind::kNormalEnding: return "normal ending";
    default: return "ending";
  }
}

RouteRow Row(std::string kind, int index, const std::map<int, Route>& routes) {
  // reached stays false and the route stays empty when the report has no entry for the index, so
  // callers test reached before they show amounts.
  RouteRow r{std::move(kind), index, false, {}};
  if (auto it = routes.find(index); it != routes.end()) {
    r.reached = true;
    r.route = it->second;
  }
  return r;
}

}  // namespace

std::vector<RouteRow> RouteRows(const StoryTables& t, const RouteReport& report) {
  std::vector<RouteRow> rows;
  for (const auto& e : t.endings.rows) rows.push_back(Row(Kind(e.TYPE), e.INDEX, report.endings));
  for (const auto& b : t.badEndings.rows) rows.push_back(Row("bad ending", b.BAD_INDEX, report.badEndings));
  for (const auto& d : t.directions.rows) {
    // Other directions get no row of their own; they show up only as steps of a route.
    if (d.TYPE == Vantor::StoryKind::kSideStory) rows.push_back(Row("side story", d.INDEX, report.sideStories));
  }
  for (const auto& e : t.episodes.rows) rows.push_back(Row("episode", e.INDEX, report.episodes));
  return rows;
}

void PrintRouteTable(std::ostream& out, const StoryTables& t, const RouteReport& report, const Grant& grant) {
  out << fmt::format("{:<14} {:>6}  {:>5} {:>7} {:>6} {:>4}  {}\n", "kind", "index", "round", "clovers", "hearts",
                     "keys", "cheapest route in that playthrough");
  for (const auto& r : RouteRows(t, report)) {
    if (!r.reached) {
      out << fmt::format("{:<14} {:>6}  {:>5} {:>7} {:>6} {:>4}  UNREACHABLE\n", r.kind, r.index, "-", "-", "-", "-");
      continue;
    }
    std::string steps;
    for (const auto& s : r.route.steps) steps += (steps.empty() ? "" : " > ") + s;
    // What the route asks beyond a new account's grant shows after the amount.
    auto amount = [](int need, int have) { return need > have ? fmt::format("{}+", need) : std::to_string(need); };
    // With a grant of 20 clovers, a route that needs 25 prints 25+ and one that needs 20 prints
    // 20.
    out << fmt::format("{:<14} {:>6}  {:>5} {:>7} {:>6} {:>4}  {}\n", r.kind, r.index, r.route.round,
                       amount(r.route.cost.clovers, grant.clovers),
                       amount(r.route.cost.hearts, grant.hearts), amount(r.route.cost.keys, grant.keys), steps);
  }
  out << fmt::format("{} directions played, {} choices taken, {} round states walked; a new account holds {} clovers, "
                     "{} hearts and {} keys (an amount marked + needs more); round 2 or later: open once earlier "
                     "playthroughs of the account brought their endings, bad endings or choices\n",
                     report.directionsPlayed.size(), report.choicesTaken.size(), report.statesExplored, grant.clovers,
                     grant.hearts, grant.keys);
}

}  // namespace routes
