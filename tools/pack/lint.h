#pragma once
// Checks that the content holds together: tables and episode files have the array form, row
// numbers are unique, every choice leads to a row of its episode, every offered choice code has
// choices, every text id, asset and episode file that a row names exists. Syntax errors are
// reported while the content is read.

#include "tools/pack/content.h"
#include "tools/pack/lint_report.h"

namespace pack {

void LintContent(const Content& content, LintReport& report);

}  // namespace pack
