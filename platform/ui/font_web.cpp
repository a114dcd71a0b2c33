/*
 * Measures and draws text with stb_truetype, straight from the font file's bytes and without a
 * cache of faces. Measure and Draw walk the text the same way, decoding a code point, adding the
 * kerning with the one before it and then its advance, so their widths agree. Draw gathers all
 * letters and lines into one coverage buffer, making bold and italic by shifting pixels, and
 * blends that buffer into the target once at the end.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/log/log.h"
#include "platform/ui/font.h"
#include "platform/ui/glyph_blend.h"

// stb_truetype is one file: declarations and, here, its implementation.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

struct Font::Impl {
  // info points into these bytes rather than copying them, so they must stay in place and
  // unchanged while it is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

// The next code point of UTF-8 `text` from `at`; a broken sequence reads as U+FFFD.
int NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  // The lead byte tells how many continuation bytes follow: 0xE2 has two, 0xC3 has one. A
  // continuation byte in the lead position gives -1.
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the lead byte's own bits. For 0xC3 the mask is 0x1F, leaving 3; a following 0xA9 adds
  // 0x29, so the result is (3 << 6) | 0x29 = 0xE9.
  int cp = first & (0x3F >> extra);
  while (extra-- > 0) {
    // The byte that breaks the sequence is not consumed, so the next call starts with it. Each
    // call still moves past at least the lead byte, which is what ends the loops in Measure and
    // Draw.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

// Sizes are the desktop's point sizes at 72 dpi: the em square is `size` pixels.
float ScaleOf(const stbtt_fontinfo& info, int size) {
  return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(std::clamp(size, 1, 512)));
}

}  // namespace

std::unique_ptr<Font> Font::Open(std::string path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  f->impl_ = std::make_unique<Impl>();
  f->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const unsigned char* bytes = f->impl_->data.data();
  const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || stbtt_InitFont(&f->impl_->info, bytes, offset) == 0) {
    error = path + " is not a TrueType font";
    return nullptr;
  }
  return f;
}

Font::~Font() = default;

int Font::Measure(std::string_view text, int size, const TextStyle& style) {
  if (text.empty()) return 0;
  const stbtt_fontinfo& info = impl_->info;
  const float scale = ScaleOf(info, size);
  float width = 0;
  int previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    const int cp = NextCodePoint(text, at);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    // Kerning belongs to a pair, so the first letter has none. The width stays a float until the
    // end, since rounding each letter would add up to a visible error.
    if (previous != 0)
      width += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, previous, cp)) * scale;
    width += static_cast<float>(advance) * scale;
    previous = cp;
  }
  // Bold letters are drawn once more a pixel to the right.
  return static_cast<int>(std::lround(width)) + (style.bold ? 1 : 0);
}

int Font::LineHeight(int size) {
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  // The descent is negative in a font's own units, so subtracting it adds the depth below the
  // baseline. Rounding up keeps the last partial pixel row.
  return static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * ScaleOf(impl_->info, size)));
}

int Font::Ascent(int size) {
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  return static_cast<int>(std::ceil(static_cast<float>(ascent) * ScaleOf(impl_->info, size)));
}

void Font::Draw(Image& target, int x, int y, std::string_view text, int size, const TextStyle& style) {
  if (text.empty()) return;
  const stbtt_fontinfo& info = impl_->info;
  const float scale = ScaleOf(info, size);
  const int width = Measure(text, size, style) + size;  // room for overhangs
  const int height = LineHeight(size);
  const int baseline = Ascent(size);
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // A slanted letter leans right by a fifth of its height above the baseline.
  const float slant = style.italic ? 0.2F : 0.0F;
  float pen = 0;
  int previous = 0;
  std::vector<std::uint8_t> glyph;
  for (std::size_t at = 0; at < text.size();) {
    const int cp = NextCodePoint(text, at);
    if (previous != 0) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, previous, cp)) * scale;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The pen's fraction goes to the rasterizer and its whole part places the bitmap: a pen at
    // 12.25 gives a shift of 0.25 and a left edge of 12 + x0.
    const float shift = pen - std::floor(pen);
    stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0;
    const int gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
      stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
      const int left = static_cast<int>(std::floor(pen)) + x0;
      for (int gy = 0; gy < gh; ++gy) {
        const int cy = baseline + y0 + gy;
        if (cy < 0 || cy >= height) continue;
        // Rows above the baseline have a negative y0 + gy and lean right, rows below it lean left.
        // With a slant of 0.2, a row 10 pixels up moves by 2.
        const int lean = static_cast<int>(std::lround(slant * static_cast<float>(-(y0 + gy))));
        for (int copy = 0; copy <= (style.bold ? 1 : 0); ++copy) {
          for (int gx = 0; gx < gw; ++gx) {
            const int cx = left + gx + lean + copy;
            if (cx < 0 || cx >= width) continue;
            std::uint8_t& c = coverage[static_cast<std::size_t>(cy) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(cx)];
            // The larger value wins, so overlapping letters and bold's second copy merge without
            // overflowing a byte or wiping out what is already there.
            c = std::max(c, glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) +
                                  static_cast<std::size_t>(gx)]);
          }
        }
      }
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
    previous = cp;
  }
  // Lines a size-dependent thickness thick, under the baseline and through the middle of the x-height.
  const int thickness = std::max(1, size / 14);
  // The fill below does not check its length, so the run must not exceed a row of the buffer.
  // Bold's extra pixel matches the one in Measure.
  const int run = std::min(width, static_cast<int>(std::lround(pen)) + (style.bold ? 1 : 0));
  const auto line = [&](int top) {
    for (int ly = std::max(0, top); ly < std::min(height, top + thickness); ++ly) {
      std::fill_n(coverage.begin() + static_cast<std::ptrdiff_t>(ly) * width, run, std::uint8_t{255});
    }
  };
  // At size 20 the underline starts 2 pixels below the baseline and the strike 6 above it, each 1
  // pixel thick. Rows outside the buffer are dropped by the lambda.
  if (style.underline) line(baseline + std::max(1, size / 10));
  if (style.strike) line(baseline - size * 3 / 10);
  BlendCoverage(target, x, y, coverage.data(), width, height, width, 1, style.color);
}

}  // namespace engine
