#pragma once
// Outside JSON is checked for nesting before it is parsed: parsing is fine, but copying, merging
// and writing a value recurse once per level, and a small body can nest deep enough to exhaust a
// worker's stack.

#include <string_view>

namespace backend {

inline constexpr int kMaxJsonDepth = 24;

// True when no array or object in `text` nests deeper than `max_depth` (strings are skipped).
bool NestingWithin(std::string_view text, int max_depth = kMaxJsonDepth);

}  // namespace backend
