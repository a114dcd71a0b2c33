#pragma once
// What the side-story popup and the credits need from the case file's layer above: the
// illustration viewer and the sharing of a story's illustration. The game's composition sets them;
// without them the view button says the viewer is not available and no share is offered.

#include <functional>

#include "client/core/hook_list.h"

#include "client/data/direction_records.h"

namespace Vantor {

struct IllustHooks {
  // The share services, as the share manager numbers them.
  enum class kSHARE : int { Facebook = 0, Twitter = 1, Instagram = 2 };

  // Pushes the illustration viewer for the row (a side story's or an ending's picture).
  std::function<void(const BASE_DIRECTION_SEQ_DATA& row)> pushIllust;
  // Whether the row's illustration may be shared at all.
  std::function<bool(const BASE_DIRECTION_SEQ_DATA& row)> isShareable;
  // Shares the row's illustration; `done` runs once the share completed (its reward is the share
  // manager's business).
  std::function<void(kSHARE kind, const BASE_DIRECTION_SEQ_DATA& row, std::function<void()> done)> share;
};

IllustHooks& GetIllustHooks();
void ForEachHook(const IllustHooks& hooks, const HookVisitor& visit);

}  // namespace Vantor
