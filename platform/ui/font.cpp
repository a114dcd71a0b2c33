#include "platform/ui/font.h"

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

namespace engine {

struct Font::Impl {
  std::string path;
  std::vector<char> data;  // the file, read once: each size opens from memory
  std::mutex mutex;
  std::map<std::pair<int, int>, TTF_Font*> faces;  // (size, TTF style) -> face
};

namespace {

bool InitTtf() {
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

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }

}  // namespace

Font* Font::Default() {
  static std::unique_ptr<Font> font = [] {
    std::string error;
    auto f = Open((Folders::resources() / "Fonts" / "DejaVuSans.ttf").string(), error);
    if (!f) LogError("font: the shipped font is missing: {}", error);
    return f;
  }();
  return font.get();
}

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
  if (f->Get(12, {}) == nullptr) {
    error = TTF_GetError();
    return nullptr;
  }
  return f;
}

Font::~Font() {
  if (!impl_) return;
  for (auto& [key, face] : impl_->faces) TTF_CloseFont(face);
}

TTF_Font* Font::Get(int size, const TextStyle& style) {
  size = std::clamp(size, 1, 512);
  const int ttf_style = TtfStyle(style);
  std::lock_guard lock(impl_->mutex);
  auto& face = impl_->faces[{size, ttf_style}];
  if (face == nullptr) {
    SDL_RWops* rw = SDL_RWFromConstMem(impl_->data.data(), static_cast<int>(impl_->data.size()));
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
  TTF_Font* face = Get(size, advance);
  if (face == nullptr) return 0;
  const std::string s(text);
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(face, s.c_str(), &w, &h);
  return w;
}

int Font::LineHeight(int size) {
  TTF_Font* face = Get(size, {});
  return face == nullptr ? size : TTF_FontLineSkip(face);
}

int Font::Ascent(int size) {
  TTF_Font* face = Get(size, {});
  return face == nullptr ? size : TTF_FontAscent(face);
}

void Font::Draw(Image& target, int x, int y, std::string_view text, int size, const TextStyle& style) {
  if (text.empty()) return;
  TTF_Font* face = Get(size, style);
  if (face == nullptr) return;
  const std::string s(text);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (rgba == nullptr) return;
  const std::uint8_t r = Byte(style.color.r);
  const std::uint8_t g = Byte(style.color.g);
  const std::uint8_t b = Byte(style.color.b);
  const float a = std::clamp(style.color.a, 0.0F, 1.0F);
  SDL_LockSurface(rgba);
  for (int yy = 0; yy < rgba->h; ++yy) {
    const int ty = y + yy;
    if (ty < 0 || ty >= target.height()) continue;
    const auto* row =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(yy) * rgba->pitch;
    for (int xx = 0; xx < rgba->w; ++xx) {
      const int tx = x + xx;
      if (tx < 0 || tx >= target.width()) continue;
      const float sa = static_cast<float>(row[xx * 4 + 3]) / 255.0F * a;
      if (sa <= 0) continue;
      std::uint8_t* dst = target.At(tx, ty);
      // Source over destination, not premultiplied: shadows and outlines sit under the letters.
      const float da = static_cast<float>(dst[3]) / 255.0F;
      const float out_a = sa + da * (1 - sa);
      const auto mix = [&](std::uint8_t src, std::uint8_t d) {
        return static_cast<std::uint8_t>(
            std::clamp((static_cast<float>(src) * sa + static_cast<float>(d) * da * (1 - sa)) / out_a, 0.0F,
                       255.0F) +
            0.5F);
      };
      dst[0] = mix(r, dst[0]);
      dst[1] = mix(g, dst[1]);
      dst[2] = mix(b, dst[2]);
      dst[3] = static_cast<std::uint8_t>(std::min(out_a * 255.0F + 0.5F, 255.0F));
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  target.Touch();
}

}  // namespace engine
