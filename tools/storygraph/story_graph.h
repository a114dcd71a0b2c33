#pragma once
// The story of a content source as a graph: which directions play in which order, which choices
// branch where, and which endings a player can reach by some way of choosing.
//
// The walk follows the game's own rules: a round starts at scene 0; the scene's direction is the
// last row of that scene number whose condition holds (none: the unconditional row); a direction
// plays row by row, a choice steps into its branch, a choice with DIR_INDEX plays that direction on,
// a branch with a bad ending ends the try (the player goes on with hearts and chooses again); at the
// end the next scene number follows. With no direction left, the ending is the first kind in the
// order happy, normal, bad, hidden that has a qualifying row.

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace veridane::tools {

struct StoryGraphReport {
  std::set<int> endingsReached;
  std::set<int> badEndingsReached;
  std::set<int> directionsPlayed;
  std::vector<std::string> errors;  // unreadable files, unreachable endings, stuck rounds
};

class StoryGraph {
 public:
  // Reads the tables and direction files under a "Scripts" folder of a content source.
  explicit StoryGraph(std::string scripts_dir);

  StoryGraphReport Explore() const;
  // The graph as text: directions by scene, their choices, the endings and their conditions.
  void Print(std::ostream& out, const StoryGraphReport& report) const;

 private:
  struct Outcome {
    std::set<int> selects, cuts;
    int bad = 0;
    int link = 0;
  };
  // Every way through one direction; the same for every round, so worked out once.
  const std::vector<Outcome>& PlayDirection(int direction) const;
  std::vector<Outcome> WalkDirection(int direction) const;
  const nlohmann::json* PickDirection(int scene, const std::set<int>& done, const std::set<int>& cuts,
                                      const std::set<int>& selects) const;
  int PickEnding(const std::set<int>& done, const std::set<int>& selects) const;
  nlohmann::json Load(const std::string& relative);

  std::string dir_;
  mutable std::vector<std::string> errors_;
  nlohmann::json directions_, endings_, bad_endings_, selects_;
  std::map<int, nlohmann::json> rows_by_direction_;  // direction or ending index -> its rows
  std::map<int, std::vector<nlohmann::json>> choices_by_code_;
  mutable std::map<int, std::vector<Outcome>> outcomes_;
  // What any condition looks at; a round remembers only these, so equal futures merge.
  std::set<int> relevant_selects_, relevant_done_, relevant_cuts_;
};

}  // namespace veridane::tools
