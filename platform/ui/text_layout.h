#pragma once
// Lays styled runs out in lines: greedy wrapping at word boundaries within a width (a word wider
// than the width breaks between characters), an optional line limit, and alignment. Every width is
// measured with the font, so what a label reports is what it draws.

#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/markup.h"

namespace engine {

enum class TextAlignment { kLeft, kCenter, kRight };

struct TextLayoutOptions {
  int fontSize = 20;
  int maxWidth = 0;  // 0: no wrapping
  int maxLines = 0;  // 0: no limit
  int spacingY = 0;  // extra units between lines
  TextAlignment alignment = TextAlignment::kLeft;
};

struct LaidSegment {
  std::string text;
  TextStyle style;
  int x = 0;
  int width = 0;
};

struct LaidLine {
  std::vector<LaidSegment> segments;
  int width = 0;
};

struct TextLayout {
  std::vector<LaidLine> lines;
  int width = 0;           // the widest line
  int height = 0;          // lines x line height, less the last line's extra spacing
  int lineHeight = 0;      // font line height plus spacing
  bool truncated = false;  // lines were dropped by the line limit
};

TextLayout LayoutText(Font& font, const std::vector<TextRun>& runs, const TextLayoutOptions& options);
// Byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
std::size_t Utf8Length(const std::string& s, std::size_t i);

}  // namespace engine
