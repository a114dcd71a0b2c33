#pragma once
// The explorer's findings as text: errors in the packer's message form, and the route table (the
// cheapest way to every ending, bad ending, side story and character episode with its costs).

#include <ostream>

#include "tools/routes/route_explorer.h"

namespace routes {

// "scripts/Scripts/DIR_1001.json: row 12: SELECT.SELECT_CODE: error: ..."
std::string ToString(const Finding& f);

struct RouteRow {
  std::string kind;   // "happy ending", "bad ending", "side story", "episode", ...
  int index = 0;
  bool reached = false;
  Route route;
};

// Every ending, bad ending, side story and episode of the tables in table order, with its route.
std::vector<RouteRow> RouteRows(const StoryTables& tables, const RouteReport& report);

void PrintRouteTable(std::ostream& out, const StoryTables& tables, const RouteReport& report, const Grant& grant);

}  // namespace routes
