#pragma once
// The story's progress moves as its tables allow: a round advances only to the scene that follows
// one of its current scene's directions (or skips the prologue), finished directions are the
// tables' own, an ending is collected only after the direction it follows, lifetime counters
// never go down and rise by one at a time, and intimacy gathered in an episode comes from its
// choices.

#include "server/economy/grant.h"

namespace backend::economy {

Verdict CheckProgress(const GrantInputs& in);

}  // namespace backend::economy
