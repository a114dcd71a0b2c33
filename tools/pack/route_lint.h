#pragma once
// The route explorer as part of the lint: once the content holds together, every route through
// its story is walked by the game's rules, and unreachable endings and rows, soft-locks and
// dangling references become lint errors. Content without a story (no DIRECTION_SEQ,
// ENDING_SEQ, BAD_ENDING and SELECT tables) is left to the other checks.

#include "tools/pack/content.h"
#include "tools/pack/lint_report.h"

namespace pack {

void LintRoutes(const Content& content, LintReport& report);

}  // namespace pack
