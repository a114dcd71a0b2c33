#pragma once
// What the character and outfit screens ask of the layers above them. The game's composition binds
// it; unset, the screen's tutorial is skipped.

#include <functional>
#include <string_view>

#include "client/core/hook_list.h"

namespace Vantor {

struct OutfitHooks {
  // Plays a tutorial by its name ("Typical").
  std::function<void(std::string_view name)> playTutorial;
};

OutfitHooks& GetOutfitHooks();
void ForEachHook(const OutfitHooks& hooks, const HookVisitor& visit);

}  // namespace Vantor
