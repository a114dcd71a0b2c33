#pragma once
// What the players did with the story, for its authors: per direction (main-story scene, side
// story, ending, character episode) how many accounts reached and finished it and where they stand
// now; per choice point the share of each choice taken; and which paid choices sell, from the
// ledger. Read from every account's stored progress and ledger, against the tables of the content
// served.
//
//   veridane-server report --db veridane.db --content content/

#include <map>
#include <string>
#include <vector>

#include "server/economy/content_tables.h"
#include "server/store.h"

namespace backend::economy {

struct ChoiceTally {
  int choice = 0;  // SELECT_INDEX
  int takers = 0;  // accounts that took it, in any playthrough
  int price = 0;   // clovers; 0 for a free choice
  bool ad = false;
  bool timed = false;
  bool hidden = false;
  int sold = 0;           // BuySelect rows of the ledger that bought it
  long long clovers = 0;  // what those sales took
};

struct ChoicePointTally {
  int code = 0;  // SELECT_CODE
  std::vector<ChoiceTally> choices;
};

enum class DirectionKind { kPrologue, kMain, kSide, kEnding, kEpisode };

struct DirectionTally {
  int index = 0;
  DirectionKind kind = DirectionKind::kMain;
  int scene = 0;
  int sub_scene = 0;
  int reached = 0;               // accounts that began it (or own it, for an episode) or finished it
  int finished = 0;              // accounts that finished it, in any playthrough
  int playing = 0;               // accounts that stand inside it now
  std::map<int, int> stop_rows;  // the row they stand at -> accounts
  std::vector<ChoicePointTally> points;
};

struct ChoiceReport {
  int accounts = 0;
  std::vector<DirectionTally> directions;  // in table order: main story and side stories, endings, episodes
  std::map<int, int> waiting_at_scene;     // the scene they play next -> accounts outside any direction
  std::vector<ChoicePointTally> unplaced;  // choice points no direction's script offers
};

// Which direction or episode offers each choice point (SELECT_CODE -> its index), read from the
// scripts the tables name (DIRECTION_FILE). A script missing from `read` offers nothing.
std::map<int, int> ChoicePointOwners(const ContentTables& tables, const ContentTables::TableReader& read);

ChoiceReport BuildChoiceReport(Transaction& t, const ContentTables& tables, const std::map<int, int>& owners);

// The report as text, one direction per block.
std::string FormatChoiceReport(const ChoiceReport& report);

}  // namespace backend::economy
