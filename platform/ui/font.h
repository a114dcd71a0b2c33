#pragma once
// The shipped font (resources/Fonts/DejaVuSans.ttf) at any pixel size and style, so text measures
// the same in a window and headless. Sizes are UI units: the design frame draws one unit per pixel.
// SDL_ttf draws it on the desktop, stb_truetype in the browser.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/image.h"
#include "platform/ui/markup.h"

namespace engine {

class Font {
 public:
  // The font every label uses unless given another; null (logged once) if the file is missing.
  static Font* Default();
  // Opens a TrueType file; null with the reason in `error`.
  static std::unique_ptr<Font> Open(std::string path, std::string& error);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  // Width in units of `text` (plain UTF-8, no tags) at `size` in `style`.
  int Measure(std::string_view text, int size, const TextStyle& style);
  int LineHeight(int size);
  int Ascent(int size);
  // Draws `text` into `target` with its top-left corner at (x, y), in the style's colour.
  void Draw(Image& target, int x, int y, std::string_view text, int size, const TextStyle& style);

  // The backend's own state: SDL_ttf's faces, or stb_truetype's font.
  struct Impl;

 private:
  Font() = default;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
