#pragma once
// The game's composition: the one place that builds the shipped game. It binds every hook that a
// lower layer offers to the layers above it and adds every start-up step, in the order the game
// runs them. The game, the player-script runner, the gallery, the benchmarks and the tools compose
// the game through it before the launch scene is made; tests may bind stand-ins instead.

#include <string>
#include <vector>

#include "client/core/hook_list.h"

namespace veridane {

// Binds every hook and adds the start-up steps (replacing any earlier composition).
void ComposeGame();

// Every hook of every layer as the game is composed now: name, bound, optional.
struct HookState {
  std::string name;
  bool bound = false;
  bool optional = false;
};
std::vector<HookState> Hooks();

}  // namespace veridane
