/*
 * Breaks styled runs into lines in two passes. Tokenize cuts the runs into words, spaces and
 * breaks, and LayoutText feeds these to a LineBuilder, which measures the growing line and appends
 * finished ones to the shared TextLayout. Alignment comes last, because without a maximum width
 * the box is the widest line.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

namespace engine {
namespace {

struct Token {
  std::string text;
  TextStyle style;
  bool space = false;
  bool lineBreak = false;
};

// Only ' ' separates words. "a  b" gives "a", "  " and "b"; a word that changes style midway gives
// adjacent tokens with no space between, which LayoutText joins again.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> out;
  for (const auto& run : runs) {
    if (run.lineBreak) {
      out.push_back({"", run.style, false, true});
      continue;
    }
    std::size_t i = 0;
    while (i < run.text.size()) {
      const bool space = run.text[i] == ' ';
      std::size_t j = i;
      while (j < run.text.size() && (run.text[j] == ' ') == space) ++j;
      out.push_back({run.text.substr(i, j - i), run.style, space, false});
      i = j;
    }
  }
  return out;
}

class LineBuilder {
 public:
  LineBuilder(Font& font, const TextLayoutOptions& o, TextLayout& out) : font_(font), o_(o), out_(out) {}

  int Width(const std::string& s, const TextStyle& st) { return font_.Measure(s, o_.fontSize, st); }

  // Neighbours of equal style merge into one segment, so the width is that of the joined text, not
  // a sum of pieces.
  void Add(const std::string& text, const TextStyle& style) {
    if (!line_.segments.empty() && line_.segments.back().style == style) {
      line_.segments.back().text += text;
    } else {
      line_.segments.push_back({text, style, 0, 0});
    }
    Remeasure();
  }
  [[nodiscard]] int width() const { return line_.width; }
  [[nodiscard]] bool empty() const { return line_.segments.empty(); }
  [[nodiscard]] bool full() const {
    return o_.maxLines > 0 && static_cast<int>(out_.lines.size()) >= o_.maxLines;
  }

  // With maxLines 2 the third call drops its line and sets `truncated`. An empty line is stored
  // too, so a blank line keeps its height.
  void Finish() {
    if (full()) {
      out_.truncated = true;
      line_ = {};
      return;
    }
    // Spaces at the end of a wrapped line take no room.
    while (!line_.segments.empty()) {
      // Trailing spaces may sit in a segment of their own style, so emptied segments are removed
      // and the one before is trimmed in turn.
      auto& last = line_.segments.back().text;
      while (!last.empty() && last.back() == ' ') last.pop_back();
      if (!last.empty()) break;
      line_.segments.pop_back();
    }
    Remeasure();
    out_.lines.push_back(std::move(line_));
    line_ = {};
  }

 private:
  void Remeasure() {
    int x = 0;
    for (auto& s : line_.segments) {
      s.x = x;
      s.width = Width(s.text, s.style);
      x += s.width;
    }
    line_.width = x;
  }

  Font& font_;
  const TextLayoutOptions& o_;
  TextLayout& out_;
  LaidLine line_;
};

}  // namespace

// Needs i < s.size(). A lead byte of 0xE2 means 3 bytes, but with only 2 left the result is 2, so
// a cut-off character never runs past the end.
std::size_t Utf8Length(const std::string& s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (c >= 0xF0) {
    n = 4;
  } else if (c >= 0xE0) {
    n = 3;
  } else if (c >= 0xC0) {
    n = 2;
  }
  return std::min(n, s.size() - i);
}

TextLayout LayoutText(Font& font, const std::vector<TextRun>& runs, const TextLayoutOptions& o) {
  TextLayout out;
  out.lineHeight = font.LineHeight(o.fontSize) + o.spacingY;
  const std::vector<Token> tokens = Tokenize(runs);
  LineBuilder line(font, o, out);
  const int max = o.maxWidth;

  for (std::size_t t = 0; t < tokens.size();) {
    const Token& tok = tokens[t];
    if (tok.lineBreak) {
      line.Finish();
      ++t;
      continue;
    }
    if (tok.space) {
      // Spaces at the start of a line are dropped, so the gap at a wrap does not indent the next
      // line.
      if (!line.empty()) line.Add(tok.text, tok.style);
      ++t;
      continue;
    }
    // A word: the tokens up to the next space or break, possibly in several styles.
    std::size_t end = t;
    int word_width = 0;
    while (end < tokens.size() && !tokens[end].space && !tokens[end].lineBreak) {
      word_width += line.Width(tokens[end].text, tokens[end].style);
      ++end;
    }
    if (max > 0 && !line.empty() && line.width() + word_width > max) line.Finish();
    if (max > 0 && word_width > max) {
      // Too wide for any line: break between characters.
      for (std::size_t k = t; k < end; ++k) {
        const std::string& s = tokens[k].text;
        for (std::size_t i = 0; i < s.size();) {
          const std::size_t n = Utf8Length(s, i);
          const std::string ch = s.substr(i, n);
          // An empty line takes its character even if that alone exceeds the width, so the loop
          // always advances.
          if (!line.empty() && line.width() + line.Width(ch, tokens[k].style) > max) line.Finish();
          line.Add(ch, tokens[k].style);
          i += n;
        }
      }
    } else {
      for (std::size_t k = t; k < end; ++k) line.Add(tokens[k].text, tokens[k].style);
    }
    t = end;
  }
  // A final break adds one more empty line: "a" and a break make two lines.
  if (!line.empty() || (!tokens.empty() && tokens.back().lineBreak)) line.Finish();

  for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  const int box = max > 0 ? max : out.width;
  for (auto& l : out.lines) {
    int shift = 0;
    if (o.alignment == TextAlignment::kCenter) shift = (box - l.width) / 2;
    if (o.alignment == TextAlignment::kRight) shift = box - l.width;
    for (auto& s : l.segments) s.x += shift;
  }
  const int n = static_cast<int>(out.lines.size());
  // Three lines of 24 plus spacing 4 give 3 * 28 - 4 = 80.
  out.height = n == 0 ? 0 : n * out.lineHeight - o.spacingY;
  return out;
}

}  // namespace engine
