/*
 * Holds the one shared set of illustration hooks and reports by name which are set.
 */
#include "client/screens/hub/story_screen_hooks.h"

namespace Vantor {

IllustHooks& GetIllustHooks() {
  static IllustHooks hooks;
  return hooks;
}

void ForEachHook(const IllustHooks& h, const HookVisitor& visit) {
  // A hook added to the struct but not here stops the build.
  static_assert(HookCount(sizeof(IllustHooks)) == 3, "list every hook of IllustHooks here");
  visit({"IllustHooks.pushIllust", bool(h.pushIllust)});
  visit({"IllustHooks.isShareable", bool(h.isShareable)});
  visit({"IllustHooks.share", bool(h.share)});
}

}  // namespace Vantor
