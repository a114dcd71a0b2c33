/*
 * Splits label text into runs of one style, or removes its tags. ReadTag alone decides what counts
 * as a tag, and both ParseMarkup and StripMarkup rely on it, so drawn and stripped text agree.
 * ParseMarkup collects plain characters in a buffer and closes a run at each tag or line break.
 * Colours form a stack, while the four style flags are simply on or off.
 */
#include "platform/ui/markup.h"

#include <cctype>

namespace engine {
namespace {

// True for an empty text as well; ReadTag checks the length first.
bool IsHex(std::string_view s) {
  for (char c : s) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// std::stoi throws on text that is not a number, so call this only after IsHex has passed.
int HexByte(std::string_view s) { return std::stoi(std::string(s), nullptr, 16); }

enum class TagKind { kNone, kColor, kPop, kStyle };

// A length of 0 means that no tag was found, and callers then treat the bracket as text.
struct Tag {
  TagKind kind = TagKind::kNone;
  std::size_t length = 0;
  Color color;
  char style = 0;  // b, i, u, s
  bool close = false;
};

Tag ReadTag(std::string_view text, std::size_t pos) {
  Tag t;
  if (pos >= text.size() || text[pos] != '[') return t;
  const std::size_t end = text.find(']', pos + 1);
  if (end == std::string_view::npos) return t;
  const std::string_view body = text.substr(pos + 1, end - pos - 1);
  // Set before the body is known and put back to 0 if nothing matches. For "[b]x" at 0, end is 2,
  // the body is "b" and the length is 3.
  t.length = end - pos + 1;
  if (body == "-") {
    t.kind = TagKind::kPop;
  } else if ((body.size() == 6 || body.size() == 8) && IsHex(body)) {
    t.kind = TagKind::kColor;
    // Six digits mean an opaque colour; eight carry the alpha in the last two.
    const int a = body.size() == 8 ? HexByte(body.substr(6, 2)) : 255;
    t.color =
        Color::FromRgba8(static_cast<std::uint8_t>(HexByte(body.substr(0, 2))),
                         static_cast<std::uint8_t>(HexByte(body.substr(2, 2))),
                         static_cast<std::uint8_t>(HexByte(body.substr(4, 2))), static_cast<std::uint8_t>(a));
  } else if (body.size() == 1 && std::string_view("bius").find(body[0]) != std::string_view::npos) {
    t.kind = TagKind::kStyle;
    t.style = body[0];
  } else if (body.size() == 2 && body[0] == '/' &&
             std::string_view("bius").find(body[1]) != std::string_view::npos) {
    t.kind = TagKind::kStyle;
    t.style = body[1];
    t.close = true;
  } else {
    t.length = 0;
  }
  return t;
}

bool& StyleFlag(TextStyle& s, char c) {
  switch (c) {
    case 'b':
      return s.bold;
    case 'i':
      return s.italic;
    case 'u':
      return s.underline;
    // Stands for 's': ReadTag lets only b, i, u and s through. A new style letter needs its own
    // case here.
    default:
      return s.strike;
  }
}

}  // namespace

std::size_t TagLength(std::string_view text, std::size_t pos) { return ReadTag(text, pos).length; }

std::vector<TextRun> ParseMarkup(std::string_view text, Color base, bool encoding) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom: a pop needs more than one entry, so surplus [-] tags do
  // nothing and back() is always valid.
  std::vector<Color> colors{base};
  TextStyle style;
  style.color = base;
  std::string current;
  // Must run before the style changes, or the text already collected would take the new style.
  // Clearing after the move puts the string in a known state again.
  const auto flush = [&] {
    if (!current.empty()) runs.push_back({std::move(current), style, false});
    current.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n' || (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
      flush();
      runs.push_back({"", style, true});
      // A newline character takes one byte, the written pair takes two.
      i += c == '\n' ? 1 : 2;
      continue;
    }
    if (encoding && c == '[') {
      const Tag tag = ReadTag(text, i);
      if (tag.length > 0) {
        flush();
        switch (tag.kind) {
          case TagKind::kColor:
            colors.push_back(tag.color);
            break;
          case TagKind::kPop:
            if (colors.size() > 1) colors.pop_back();
            break;
          case TagKind::kStyle:
            // Flags are not counted: in [b][b]x[/b]y the first closing tag already ends the bold,
            // so y is plain.
            StyleFlag(style, tag.style) = !tag.close;
            break;
          case TagKind::kNone:
            break;
        }
        style.color = colors.back();
        i += tag.length;
        continue;
      }
    }
    current += c;
    ++i;
  }
  flush();
  return runs;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // Line breaks are no tags, so both forms are copied unchanged.
    const std::size_t n = TagLength(text, i);
    if (n > 0) {
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace engine
