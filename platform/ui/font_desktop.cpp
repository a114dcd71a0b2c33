/*
 * Measures and draws text with SDL_ttf. Opening a font reads the whole file into memory; FaceOf
 * then opens one face per size and style from those bytes and keeps it until the font is
 * destroyed. Measuring, line metrics and drawing all get their face there. Drawing renders white
 * letters and passes only their alpha to BlendCoverage, which brings in the colour.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "platform/ui/font.h"
#include "platform/ui/glyph_blend.h"

namespace engine {

// SDL_ttf's face of one size and style, opened on first use.
static TTF_Font* FaceOf(Font::Impl& impl, int size, const TextStyle& style);

struct Font::Impl {
  std::string path;
  // Open faces go on reading from these bytes, so the vector must not change or be freed before
  // they are closed.
  std::vector<char> data;  // the file, read once: each size opens from memory
  std::mutex mutex;
  std::map<std::pair<int, int>, TTF_Font*> faces;  // (size, TTF style) -> face
};

namespace {

bool InitTtf() {
  // The result is kept, so a failed start is logged once and later calls fail without another try.
  static const bool ok = [] {
    if (TTF_Init() != 0) {
      LogError("font: cannot start SDL_ttf: {}", TTF_GetError());
      return false;
    }
    return true;
  }();
  return ok;
}

int TtfStyle(const TextStyle& s) {
  int style = TTF_STYLE_NORMAL;
  if (s.bold) style |= TTF_STYLE_BOLD;
  if (s.italic) style |= TTF_STYLE_ITALIC;
  if (s.underline) style |= TTF_STYLE_UNDERLINE;
  if (s.strike) style |= TTF_STYLE_STRIKETHROUGH;
  return style;
}

}  // namespace

std::unique_ptr<Font> Font::Open(std::string path, std::string& error) {
  if (!InitTtf()) {
    error = "SDL_ttf did not start";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  f->impl_ = std::make_unique<Impl>();
  f->impl_->path = std::move(path);
  f->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading the file says nothing about its contents, so a trial face at size 12 shows whether
  // SDL_ttf accepts them.
  if (FaceOf(*f->impl_, 12, {}) == nullptr) {
    error = TTF_GetError();
    return nullptr;
  }
  return f;
}

Font::~Font() {
  if (!impl_) return;
  // Closed in the body because impl_, and the bytes the faces read, is destroyed only after it.
  for (auto& [key, face] : impl_->faces) TTF_CloseFont(face);
}

static TTF_Font* FaceOf(Font::Impl& impl, int size, const TextStyle& style) {
  size = std::clamp(size, 1, 512);
  const int ttf_style = TtfStyle(style);
  std::lock_guard lock(impl.mutex);
  // A new key starts as null and stays null if opening fails, so the next call with that key tries
  // again.
  auto& face = impl.faces[{size, ttf_style}];
  if (face == nullptr) {
    SDL_RWops* rw = SDL_RWFromConstMem(impl.data.data(), static_cast<int>(impl.data.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it, so it is not freed here.
    face = rw != nullptr ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (face != nullptr) {
      TTF_SetFontStyle(face, ttf_style);
      TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    }
  }
  return face;
}

int Font::Measure(std::string_view text, int size, const TextStyle& style) {
  if (text.empty()) return 0;
  // Slanting and lines change no advance, but SDL_ttf counts the slant's overhang as width, which
  // would open a gap after every italic run.
  TextStyle advance = style;
  advance.italic = advance.underline = advance.strike = false;
  TTF_Font* face = FaceOf(*impl_, size, advance);
  if (face == nullptr) return 0;
  const std::string s(text);
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(face, s.c_str(), &w, &h);
  return w;
}

int Font::LineHeight(int size) {
  TTF_Font* face = FaceOf(*impl_, size, {});
  return face == nullptr ? size : TTF_FontLineSkip(face);
}

int Font::Ascent(int size) {
  TTF_Font* face = FaceOf(*impl_, size, {});
  return face == nullptr ? size : TTF_FontAscent(face);
}

void Font::Draw(Image& target, int x, int y, std::string_view text, int size, const TextStyle& style) {
  if (text.empty()) return;
  TTF_Font* face = FaceOf(*impl_, size, style);
  if (face == nullptr) return;
  const std::string s(text);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return;
  // RGBA32 puts alpha in the fourth byte on any machine, which the offset of 3 and the step of 4
  // below rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (rgba == nullptr) return;
  SDL_LockSurface(rgba);
  // The blended surface's alpha is the letters' coverage.
  BlendCoverage(target, x, y, static_cast<const std::uint8_t*>(rgba->pixels) + 3, rgba->w, rgba->h,
                rgba->pitch, 4, style.color);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

}  // namespace engine
