#pragma once
// Label markup: colour and style tags in square brackets.
//
//   [2C2F50]dark blue[-]   [RRGGBB] or [RRGGBBAA] pushes a colour, [-] goes back to the previous one
//   [b]bold[/b] [i]italic[/i] [u]underline[/u] [s]strike[/s]
//
// A bracket that forms no known tag is ordinary text. A line break is a newline character or the
// two characters "\n" as text tables write it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/math.h"

namespace engine {

struct TextStyle {
  Color color;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style; a line break is a run of its own with `lineBreak` set.
struct TextRun {
  std::string text;
  TextStyle style;
  bool lineBreak = false;
};

// Splits `text` into styled runs. With `encoding` false tags are plain text (line breaks still count).
std::vector<TextRun> ParseMarkup(std::string_view text, Color base, bool encoding = true);
// The text as drawn, without its tags.
std::string StripMarkup(std::string_view text);
// Length in bytes of the tag starting at text[pos], or 0 when no tag starts there.
std::size_t TagLength(std::string_view text, std::size_t pos);

}  // namespace engine
