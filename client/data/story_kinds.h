#pragma once
// Story kinds: the TYPE of a direction or ending row, and the kind a completed-story count asks for.
// One table for every layer that reads them; the story director's own enumeration matches it.

namespace Vantor::StoryKind {

inline constexpr int kPrologue = 1;
inline constexpr int kMainStory = 2;
inline constexpr int kSideStory = 5;
inline constexpr int kHiddenEnding = 91;
inline constexpr int kHappyEnding = 92;
inline constexpr int kNormalEnding = 93;
inline constexpr int kBadEnding = 94;

constexpr bool IsEnding(int kind) { return kind > 90 && kind <= kBadEnding; }

}  // namespace Vantor::StoryKind
