/*
 * Holds the one shared OutfitHooks, built on first use, and reports by name whether its hook is
 * bound.
 */
#include "client/economy/outfit_hooks.h"

namespace Vantor {

OutfitHooks& GetOutfitHooks() {
  static OutfitHooks hooks;
  return hooks;
}

void ForEachHook(const OutfitHooks& h, const HookVisitor& visit) {
  // Adding a hook changes the struct's size and stops the build here until the list below is
  // extended.
  static_assert(HookCount(sizeof(OutfitHooks)) == 1, "list every hook of OutfitHooks here");
  visit({"OutfitHooks.playTutorial", bool(h.playTutorial)});
}

}  // namespace Vantor
