#pragma once
// Every way through a content source's story, played by the game's own rules (client/rules):
// which direction a round plays, where stepping goes inside it, which choices a group offers
// (hidden choices behind their gate, picture groups on two sides, timed groups), paid and ad
// choices, bad endings taken back with hearts or accepted, and the ending a round earns. Rounds
// follow one another as on one account, so gates that need earlier endings and spent clovers
// open when they would for a player. Side stories are bought with keys once their condition
// holds; character episodes are walked as their chat screens play them.
//
// For every ending, bad ending and side story it keeps the cheapest route within the first
// playthrough that can reach it (fewest clovers, then hearts, then keys), and it reports what no route reaches, what can leave
// a player stuck, and references that lead nowhere, each with file, row and field.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/data/user_records.h"
#include "tools/routes/story_tables.h"

namespace routes {

// What a new account holds; the defaults are the backend's grant to a new account.
struct Grant {
  int clovers = 30;
  int keys = 5;
  int hearts = 3;
};

struct Cost {
  int clovers = 0;
  int hearts = 0;
  int keys = 0;
  friend auto operator<=>(const Cost&, const Cost&) = default;
};

// The cheapest way within one playthrough; `round` is the first playthrough of an account in
// which it can be taken (2 or more: earlier endings, bad endings or bought choices open it).
struct Route {
  Cost cost;
  std::vector<std::string> steps;  // the directions played and the choices taken, in order
  int round = 1;
};

struct RouteReport {
  std::map<int, Route> endings;      // ENDING_SEQ INDEX -> cheapest route
  std::map<int, Route> badEndings;   // BAD_INDEX -> cheapest route
  std::map<int, Route> sideStories;  // side-story INDEX -> cheapest route to its end
  std::map<int, Route> episodes;     // EPISODE_SEQ INDEX -> its price and a way through
  std::set<int> directionsPlayed;
  std::set<int> choicesTaken;         // SELECT_INDEX
  std::map<std::string, std::set<int>> rowsReached;  // direction file -> row INDEX
  std::vector<Finding> errors;        // sorted, each once
  std::size_t statesExplored = 0;
};

struct ExploreOptions {
  Grant grant;
  // The gate of hidden choices; the game's own unless a test replaces it.
  std::function<bool(const Vantor::USER_DATA&)> hiddenGate;
  std::size_t maxStates = 200000;  // a story this large is reported instead of walked further
};

RouteReport ExploreRoutes(const StoryTables& tables, const ExploreOptions& options = {});

}  // namespace routes
