// The route explorer on small stories: a clean one, and one broken copy per fault kind, each
// found with its file, row and field.

#include "tools/routes/route_explorer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tools/routes/route_table.h"
#include "tools/routes/story_picture.h"

namespace routes {
namespace {

using nlohmann::json;

// Three scenes: a prologue with a free choice; a scene whose choices are free, paid (into a bad
// ending) and hidden; a last scene whose direction is another after the hidden choice. A normal
// ending always qualifies; a happy one needs 11 and 21; a hidden one follows the hidden choice 23,
// whose gate asks for a happy ending, one bad ending and 10 clovers spent.
std::map<std::string, json> CleanStory() {
  // Keys are paths below the scripts/ prefix, which the findings put in front. The tests that
  // break the story address rows by position, for example the first row of VALUE.json or
  // SELECT.json, so a row inserted before those would make a test change the wrong one.
  std::map<std::string, json> files;
  // Scenes link through NEXT_SCEN_NUMBER, 0 to 1 to 2 to 3. Scene 2 has two rows: 1002 without a
  // condition and 1003 for a player who took choice 23. NEED_TYPE says what the listed numbers
  // are: with 4 in row 1003 they are choices, with 6 in row 1041 they are endings.
  files["Scripts/DIRECTION_SEQ.json"] = json::parse(R"([
    {"INDEX":1000,"SCEN_NUMBER":0,"NEXT_SCEN_NUMBER":1,"DIRECTION_FILE":"DIR_A","TYPE":1},
    {"INDEX":1001,"SCEN_NUMBER":1,"NEXT_SCEN_NUMBER":2,"DIRECTION_FILE":"DIR_B","TYPE":2},
    {"INDEX":1002,"SCEN_NUMBER":2,"NEXT_SCEN_NUMBER":3,"DIRECTION_FILE":"DIR_C","TYPE":2},
    {"INDEX":1003,"SCEN_NUMBER":2,"NEXT_SCEN_NUMBER":3,"DIRECTION_FILE":"DIR_C","TYPE":2,"NEED_TYPE":4,"NEED_INDEX":[{"INDEX":23}]},
    {"INDEX":1041,"SCEN_NUMBER":1,"DIRECTION_FILE":"SIDE_A","TYPE":5,"QTY":3,"NEED_TYPE":6,"NEED_INDEX":[{"INDEX":1052}]}
  ])");
  // The choice at row 2 jumps to row 3 or row 5. The two branches differ in SCRIPT_TYPE and meet
  // again at row 7, which carries none.
  files["Scripts/DIR_A.json"] = json::parse(R"([
    {"INDEX":1},{"INDEX":2,"SELECT":{"SELECT_CODE":1}},
    {"INDEX":3,"SCRIPT_TYPE":1},{"INDEX":4,"SCRIPT_TYPE":1},
    {"INDEX":5,"SCRIPT_TYPE":2},{"INDEX":6,"SCRIPT_TYPE":2},
    {"INDEX":7}
  ])");
  // Three branches: rows 3 and 4, 5 and 6, 7 and 8, meeting at row 9. Row 6 carries the bad
  // ending, so choice 22, which jumps to row 5, runs into it.
  files["Scripts/DIR_B.json"] = json::parse(R"([
    {"INDEX":1},{"INDEX":2,"SELECT":{"SELECT_CODE":2}},
    {"INDEX":3,"SCRIPT_TYPE":1},{"INDEX":4,"SCRIPT_TYPE":1},
    {"INDEX":5,"SCRIPT_TYPE":2},{"INDEX":6,"SCRIPT_TYPE":2,"BAD_INDEX":61},
    {"INDEX":7,"SCRIPT_TYPE":3},{"INDEX":8,"SCRIPT_TYPE":3},
    {"INDEX":9}
  ])");
  files["Scripts/DIR_C.json"] = json::parse(R"([{"INDEX":1}])");
  files["Scripts/SIDE_A.json"] = json::parse(R"([{"INDEX":1},{"INDEX":2}])");
  files["Scripts/DIR_END.json"] = json::parse(R"([{"INDEX":1}])");
  // SELECT_CODE ties a choice to the direction row that offers it, SELECT_INDEX is the number that
  // conditions refer to, and INDEX_BUTTON is the row it jumps to. Only choice 22 has a price, and
  // only 23 is hidden.
  files["Scripts/SELECT.json"] = json::parse(R"([
    {"SELECT_CODE":1,"SELECT_INDEX":11,"INDEX_BUTTON":3},
    {"SELECT_CODE":1,"SELECT_INDEX":12,"INDEX_BUTTON":5},
    {"SELECT_CODE":2,"SELECT_INDEX":21,"INDEX_BUTTON":3},
    {"SELECT_CODE":2,"SELECT_INDEX":22,"INDEX_BUTTON":5,"QTY":10},
    {"SELECT_CODE":2,"SELECT_INDEX":23,"INDEX_BUTTON":7,"HIDDEN":1}
  ])");
  // RESULT_INDEX is the last scene's direction that the ending follows, 1002 or 1003. 1051 has no
  // condition, so it catches the players who miss 1052.
  files["Scripts/ENDING_SEQ.json"] = json::parse(R"([
    {"INDEX":1051,"SCEN_NUMBER":1,"DIRECTION_FILE":"DIR_END","TYPE":93,"RESULT_INDEX":1002},
    {"INDEX":1052,"SCEN_NUMBER":2,"DIRECTION_FILE":"DIR_END","TYPE":92,"RESULT_INDEX":1002,"NEED_INDEX":[{"INDEX":11},{"INDEX":21}]},
    {"INDEX":1053,"SCEN_NUMBER":3,"DIRECTION_FILE":"DIR_END","TYPE":91,"RESULT_INDEX":1003,"NEED_INDEX":[{"INDEX":23}]}
  ])");
  files["Scripts/BAD_ENDING.json"] = json::parse(R"([{"BAD_INDEX":61,"SCEN_NUMBER":1}])");
  // The first value is the number of bad endings the hidden gate asks for. The story has one, so
  // tests that raise it to 5 keep the gate shut.
  files["Scripts/VALUE.json"] = json::parse(R"([{"INDEX":30006,"VALUE":1},{"INDEX":30007,"VALUE":10},{"INDEX":51301,"VALUE":1}])");
  return files;
}

struct Explored {
  StoryTables tables;
  RouteReport report;
  std::vector<Finding> load;
};

// Loads the story from memory and explores it. A path that is not in the map reads as no file, so
// a test can drop a table by leaving its key out.
Explored Explore(const std::map<std::string, json>& files, ExploreOptions options = {}) {
  Explored e;
  auto read = [&files](const std::string& path) -> std::optional<json> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  e.tables = LoadStoryTables(read, "scripts/", e.load);
  e.report = ExploreRoutes(e.tables, options);
  return e;
}

std::string Errors(const RouteReport& r) {
  std::string out;
  for (const auto& f : r.errors) out += ToString(f) + "\n";
  return out;
}

// File, row and field must match exactly, the text only in part. Other errors in the report do not
// matter, since one break can have several consequences.
bool Has(const RouteReport& r, const std::string& file, int row, const std::string& field, const std::string& words) {
  for (const auto& f : r.errors) {
    if (f.file == file && f.row == row && f.field == field && f.text.find(words) != std::string::npos) return true;
  }
  return false;
}

TEST(RouteExplorer, CleanStoryReachesEverythingWithItsCheapestRoutes) {
  auto e = Explore(CleanStory());
  EXPECT_TRUE(e.load.empty());
  EXPECT_TRUE(e.report.errors.empty()) << Errors(e.report);
  for (int ending : {1051, 1052, 1053}) EXPECT_TRUE(e.report.endings.contains(ending)) << ending;
  ASSERT_TRUE(e.report.badEndings.contains(61));
  EXPECT_EQ(e.report.badEndings.at(61).cost.clovers, 10) << "the way into the bad ending is the paid choice";
  EXPECT_EQ(e.report.endings.at(1051).cost, Cost{}) << "a normal ending costs nothing";
  EXPECT_EQ(e.report.endings.at(1052).cost, Cost{});
  const auto& happy = e.report.endings.at(1052).steps;
  // A step is the direction's number with the choice taken in it; a direction without a choice
  // stands alone, and the ending closes the list. Choices 11 and 21 are both free, so the cost
  // above stays zero.
  EXPECT_EQ(happy, (std::vector<std::string>{"1000: 11", "1001: 21", "1002", "1052"}));
  // The hidden ending needs a happy ending, a bad one and 10 clovers spent: a later playthrough.
  const Route& hidden = e.report.endings.at(1053);
  // The gate needs a happy ending already seen, so choice 23 cannot come before a second
  // playthrough.
  EXPECT_EQ(hidden.round, 2);
  EXPECT_NE(std::find(hidden.steps.begin(), hidden.steps.end(), "1001: 23 (hidden)"), hidden.steps.end());
  EXPECT_EQ(hidden.steps.back(), "1053");
  EXPECT_EQ(e.report.endings.at(1052).round, 1);
  EXPECT_TRUE(e.report.sideStories.contains(1041)) << "its condition is the happy ending";
  EXPECT_EQ(e.report.sideStories.at(1041).cost.keys, 3);
}

TEST(RouteExplorer, HeartsBuyARetryThatKeepsTheEpisodesChoices) {
  auto files = CleanStory();
  // Only a player who pays hearts after the bad ending of 22 and then takes 21 has both.
  files["Scripts/ENDING_SEQ.json"].push_back(json::parse(
      R"({"INDEX":1054,"SCEN_NUMBER":4,"DIRECTION_FILE":"DIR_END","TYPE":92,"RESULT_INDEX":1002,"NEED_INDEX":[{"INDEX":21},{"INDEX":22},{"INDEX":11}]})"));
  auto e = Explore(files);
  ASSERT_TRUE(e.report.endings.contains(1054)) << Errors(e.report);
  // Choice 22 costs 10 clovers and runs into bad ending 61. One heart buys the way back with 22
  // still on record, then 21 is taken for free; 11 came free in the scene before.
  EXPECT_EQ(e.report.endings.at(1054).cost.hearts, 1);
  EXPECT_EQ(e.report.endings.at(1054).cost.clovers, 10);
}

// One broken copy of the clean story per fault, and where the explorer must name it.
struct Fault {
  const char* name;
  // Changes one copy of the story in place. Positions in the JSON arrays count from 0 while row
  // counts from 1, so a change at [0] is expected at row 1.
  std::function<void(std::map<std::string, json>&)> breakIt;
  std::string file;
  int row;
  std::string field;
  std::string words;
};

TEST(RouteExplorer, EachFaultIsFoundWithFileRowAndField) {
  const std::vector<Fault> faults = {
      {"an ending whose choices exclude each other",
       [](auto& f) {
         // 11 and 12 belong to the same group and neither leads to a bad ending that could be
         // retried, so one playthrough cannot hold both. The new ending is the fourth row of the
         // table.
         f["Scripts/ENDING_SEQ.json"].push_back(json::parse(
             R"({"INDEX":1055,"SCEN_NUMBER":5,"DIRECTION_FILE":"DIR_END","TYPE":93,"RESULT_INDEX":1002,"NEED_INDEX":[{"INDEX":11},{"INDEX":12}]})"));
       },
       "scripts/Scripts/ENDING_SEQ.json", 4, "INDEX", "no route reaches this ending"},
      {"a choice code no choice carries",
       [](auto& f) { f["Scripts/DIR_B.json"][0]["SELECT"] = {{"SELECT_CODE", 9}}; },
       "scripts/Scripts/DIR_B.json", 1, "SELECT.SELECT_CODE", "carries choice code 9"},
      {"a hidden choice whose gate never opens",
       [](auto& f) { f["Scripts/VALUE.json"][0]["VALUE"] = 5; },  // more bad endings than the story has
       "scripts/Scripts/SELECT.json", 5, "HIDDEN", "opens on no route"},
      {"a group of only hidden choices",
       [](auto& f) {
         f["Scripts/DIR_A.json"][0]["SELECT"] = {{"SELECT_CODE", 3}};
         f["Scripts/SELECT.json"].push_back(json::parse(R"({"SELECT_CODE":3,"SELECT_INDEX":31,"INDEX_BUTTON":2,"HIDDEN":1})"));
       },
       "scripts/Scripts/DIR_A.json", 1, "SELECT.SELECT_CODE", "can be hidden"},
      {"a timed group whose free choices can all be hidden",
       [](auto& f) {
         // When the gate is shut choice 41 disappears and only 42 is left, which costs 5. A timed
         // group must keep a free choice in view.
         f["Scripts/DIR_A.json"][6]["SELECT"] = {{"SELECT_CODE", 4}, {"TIME_LIMIT", 5}};
         f["Scripts/SELECT.json"].push_back(json::parse(R"({"SELECT_CODE":4,"SELECT_INDEX":41,"INDEX_BUTTON":7,"HIDDEN":1})"));
         f["Scripts/SELECT.json"].push_back(json::parse(R"({"SELECT_CODE":4,"SELECT_INDEX":42,"INDEX_BUTTON":7,"QTY":5})"));
       },
       "scripts/Scripts/DIR_A.json", 7, "SELECT.TIME_LIMIT", "free choices"},
      {"a group a new account cannot afford",
       [](auto& f) {
         f["Scripts/DIR_A.json"][6]["SELECT"] = {{"SELECT_CODE", 5}};
         f["Scripts/SELECT.json"].push_back(json::parse(R"({"SELECT_CODE":5,"SELECT_INDEX":51,"INDEX_BUTTON":7,"QTY":50})"));
       },
       "scripts/Scripts/DIR_A.json", 7, "SELECT.SELECT_CODE", "afforded"},
      {"a round with no way on",
       [](auto& f) { f["Scripts/ENDING_SEQ.json"].erase(0); },  // no ending for 12 without 21
       "scripts/Scripts/DIRECTION_SEQ.json", 3, "NEXT_SCEN_NUMBER", "no ending qualifies"},
      {"a row after the last row played",
       [](auto& f) {
         // ESCAPE ends the direction at row 7, which puts the added row 8 out of reach.
         f["Scripts/DIR_A.json"][6]["ESCAPE"] = 1;
         f["Scripts/DIR_A.json"].push_back(json::parse(R"({"INDEX":8})"));
       },
       "scripts/Scripts/DIR_A.json", 8, "INDEX", "no route reaches this row"},
      {"a choice that plays a direction no table has",
       [](auto& f) { f["Scripts/SELECT.json"][0]["DIR_INDEX"] = 4242; },
       "scripts/Scripts/SELECT.json", 1, "DIR_INDEX", "4242"},
      {"a bad ending no table has",
       [](auto& f) { f["Scripts/DIR_B.json"][5]["BAD_INDEX"] = 69; },
       "scripts/Scripts/DIR_B.json", 6, "BAD_INDEX", "69"},
      {"a side story whose condition nothing meets",
       [](auto& f) { f["Scripts/DIRECTION_SEQ.json"][4]["NEED_TYPE"] = 4; },  // choice 1052 does not exist
       "scripts/Scripts/DIRECTION_SEQ.json", 5, "NEED_INDEX", "side story's condition"},
  };
  for (const auto& fault : faults) {
    auto files = CleanStory();
    fault.breakIt(files);
    auto e = Explore(files);
    EXPECT_TRUE(Has(e.report, fault.file, fault.row, fault.field, fault.words)) << fault.name << ":\n" << Errors(e.report);
  }
}

// What a test of reachability must catch: a walker that takes hidden choices as always open (as
// the old story graph did) reports an ending that no player can reach.
TEST(RouteExplorer, AWalkerThatOverReportsReachabilityFails) {
  auto files = CleanStory();
  files["Scripts/VALUE.json"][0]["VALUE"] = 5;  // the hidden gate never opens
  // 1053 drops out because it needs choice 23, which stays hidden.
  const std::set<int> reachable = {1051, 1052};
  const auto endingsOf = [](const RouteReport& r) {
    std::set<int> out;
    for (const auto& [index, route] : r.endings) out.insert(index);
    return out;
  };
  EXPECT_EQ(endingsOf(Explore(files).report), reachable);
  ExploreOptions alwaysOpen;
  // Ignores the player's record and opens the gate each time. The story is the same, so a
  // difference in the result comes from the gate alone; 1053 comes back, which shows that the set
  // above is strict enough to notice.
  alwaysOpen.hiddenGate = [](const Vantor::USER_DATA&) { return true; };
  EXPECT_NE(endingsOf(Explore(files, alwaysOpen).report), reachable) << "the over-reporting walker is caught";
}

TEST(RouteExplorer, PictureMarksEndingsByKindAndWhatNoRouteReaches) {
  auto files = CleanStory();
  // Shuts the gate so that ending 1053 is drawn but unreached, giving the picture something to
  // mark.
  files["Scripts/VALUE.json"][0]["VALUE"] = 5;
  auto e = Explore(files);
  const std::string dot = StoryDot(e.tables, e.report);
  EXPECT_NE(dot.find("e1052 [shape=ellipse, style=filled, fillcolor=\"#f6d365\""), std::string::npos) << dot;
  EXPECT_NE(dot.find("e1053 [shape=ellipse"), std::string::npos);
  EXPECT_NE(dot.find("UNREACHABLE"), std::string::npos);
  // Node names are a letter and the table's number: d for directions, e for endings, b for bad
  // endings.
  EXPECT_NE(dot.find("d1001 -> b61"), std::string::npos) << "the paid choice branches to its bad ending";
  EXPECT_NE(dot.find("22 (10 clovers)"), std::string::npos);
  std::string error;
  auto svg = StoryPictureSvg(e.tables, e.report, error);
  ASSERT_TRUE(svg) << error;
  EXPECT_NE(svg->find("<svg"), std::string::npos);
  const std::string page = StoryPage(e.tables, e.report, {}, *svg);
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("class=\"unreached\""), std::string::npos);
}

}  // namespace
}  // namespace routes
