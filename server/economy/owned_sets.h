#pragma once
// Owned sets and intimacy grow only through a request that grants them: a bought or mailed member,
// or what the stored state gives for free (free evidence, a character's default outfits, outfits
// an intimacy level unlocks, intimacy gathered in a finished episode's choices).

#include "server/economy/grant.h"

namespace backend::economy {

Verdict CheckOwnedSets(const GrantInputs& in, const Grant& grant);
Verdict CheckIntimacy(const GrantInputs& in, const Grant& grant);

}  // namespace backend::economy
