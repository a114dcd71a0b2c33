/*
 * Paints one textured quad at a time into an RGBA frame held in memory. RasteriseQuad drops quads
 * that cannot show, turns the tint into bytes and hands the quad to Upright or, when it is turned,
 * to Rotated. Both get the range of frame pixels to visit from Box, so clip and frame limits are
 * settled before a pixel is written. Colours are blended unpremultiplied in whole numbers, and the
 * frame's alpha is either left alone or written as 255, so an opaque frame stays opaque.
 */
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace engine {
namespace {

struct Tint {
  int r, g, b, a;  // 0..255
};

// Clamps before scaling, so a colour outside 0..1 saturates; the added half rounds, so 0.5 gives
// 128.
int Byte(float v) { return static_cast<int>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }

// Rounded v / 255 without a division, for v up to 255 * 255. 65025 gives exactly 255, so full
// times full stays full and the sa == 255 tests can hit.
inline int Div255(int v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Blends one source pixel, tinted, over the frame pixel `d`.
inline void Blend(std::uint8_t* d, const std::uint8_t* s, const Tint& t) {
  const int sa = Div255(s[3] * t.a);
  if (sa == 0) return;
  const int r = Div255(s[0] * t.r);
  const int g = Div255(s[1] * t.g);
  const int b = Div255(s[2] * t.b);
  if (sa == 255) {
    d[0] = static_cast<std::uint8_t>(r);
    d[1] = static_cast<std::uint8_t>(g);
    d[2] = static_cast<std::uint8_t>(b);
    return;
  }
  // The two weights add up to 255, so each sum stays in Div255's range. With r 200, sa 128 and a
  // frame value of 100, (25600 + 12700) / 255 rounds to 150.
  const int ia = 255 - sa;
  d[0] = static_cast<std::uint8_t>(Div255(r * sa + d[0] * ia));
  d[1] = static_cast<std::uint8_t>(Div255(g * sa + d[1] * ia));
  d[2] = static_cast<std::uint8_t>(Div255(b * sa + d[2] * ia));
}

// First pixel whose centre lies at or past `edge`.
inline int PixelFrom(float edge) { return static_cast<int>(std::ceil(edge - 0.5F)); }

// The frame pixels whose centres lie inside [x0, x1) x [y0, y1), the clip and the frame.
struct PixelBox {
  int x0, y0, x1, y1;
  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Cuts by the clip in float before rounding, so clip edges follow the same centre rule as quad
// edges. Edges 10.5 and 12.5 give pixels 10 and 11. A clip that misses the quad yields an empty
// box.
PixelBox Box(float x0, float y0, float x1, float y1, const Rect* clip, const Image& target) {
  if (clip != nullptr) {
    x0 = std::max(x0, clip->x);
    y0 = std::max(y0, clip->y);
    x1 = std::min(x1, clip->x + clip->width);
    y1 = std::min(y1, clip->y + clip->height);
  }
  return {std::max(PixelFrom(x0), 0), std::max(PixelFrom(y0), 0), std::min(PixelFrom(x1), target.width()),
          std::min(PixelFrom(y1), target.height())};
}

void Upright(Image& target, const Image& src, const DrawQuad& q, const Rect* clip, const Tint& tint) {
  const PixelBox box =
      Box(q.dest.x, q.dest.y, q.dest.x + q.dest.width, q.dest.y + q.dest.height, clip, target);
  if (box.empty()) return;
  const int px0 = box.x0;
  const int py0 = box.y0;
  const int px1 = box.x1;
  const int py1 = box.y1;
  // A plain picture (1 x 1, or every pixel alike) is drawn as its colour: no sampling.
  const bool uniform = src.uniform();
  if (uniform) {
    // Any pixel would do, so the source rectangle and the flips play no part here.
    const std::uint8_t* s = src.At(0, 0);
    const int sa = Div255(s[3] * tint.a);
    if (sa == 0) return;
    const std::uint8_t c[4] = {static_cast<std::uint8_t>(Div255(s[0] * tint.r)),
                               static_cast<std::uint8_t>(Div255(s[1] * tint.g)),
                               static_cast<std::uint8_t>(Div255(s[2] * tint.b)), 255};
    if (sa == 255) {
      // Opaque: one row by pixels, the others copied from it.
      std::uint8_t* first = target.At(px0, py0);
      for (int x = px0; x < px1; ++x) std::memcpy(first + (x - px0) * 4, c, 4);
      const auto bytes = static_cast<std::size_t>(px1 - px0) * 4;
      for (int y = py0 + 1; y < py1; ++y) std::memcpy(target.At(px0, y), first, bytes);
      return;
    }
    // The source's share is the same for each pixel, so it is multiplied once; the result matches
    // Blend's.
    const int ia = 255 - sa;
    const int cr = c[0] * sa;
    const int cg = c[1] * sa;
    const int cb = c[2] * sa;
    for (int y = py0; y < py1; ++y) {
      std::uint8_t* d = target.At(px0, y);
      for (int x = px0; x < px1; ++x, d += 4) {
        d[0] = static_cast<std::uint8_t>(Div255(cr + d[0] * ia));
        d[1] = static_cast<std::uint8_t>(Div255(cg + d[1] * ia));
        d[2] = static_cast<std::uint8_t>(Div255(cb + d[2] * ia));
      }
    }
    return;
  }
  // Source columns and rows for each frame pixel, from the pixel centres.
  const float su = q.source.width / q.dest.width;
  const float sv = q.source.height / q.dest.height;
  // Samples stay inside the source rectangle as well as the image, so rounding at an edge cannot
  // pick up a neighbouring picture: a rectangle from 32 to 48 allows columns 32 to 47.
  const int sx_min = std::clamp(static_cast<int>(std::floor(q.source.x)), 0, src.width() - 1);
  const int sx_max =
      std::clamp(static_cast<int>(std::ceil(q.source.x + q.source.width)) - 1, 0, src.width() - 1);
  const int sy_min = std::clamp(static_cast<int>(std::floor(q.source.y)), 0, src.height() - 1);
  const int sy_max =
      std::clamp(static_cast<int>(std::ceil(q.source.y + q.source.height)) - 1, 0, src.height() - 1);
  // Kept between calls to reuse its storage, one per thread.
  static thread_local std::vector<int> cols;
  cols.resize(static_cast<std::size_t>(px1 - px0));
  for (int x = px0; x < px1; ++x) {
    // At four times the source width su is 0.25: pixel 3 of the quad samples 3.5 * 0.25 = 0.875,
    // column 0, and pixel 4 samples 1.125, column 1.
    float local = (static_cast<float>(x) + 0.5F - q.dest.x) * su;
    if (q.flipX) local = q.source.width - local;
    cols[static_cast<std::size_t>(x - px0)] =
        std::clamp(static_cast<int>(std::floor(q.source.x + local)), sx_min, sx_max);
  }
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  // Untinted and opaque is a copy; with the source columns one for one, a copy of whole rows.
  const bool copy = plain && src.opaque();
  // Holds while each column follows the last by one; a repeated, skipped or mirrored column ends
  // it and the copy goes pixel by pixel.
  bool rows = copy;
  for (std::size_t i = 1; rows && i < cols.size(); ++i) rows = cols[i] == cols[i - 1] + 1;
  for (int y = py0; y < py1; ++y) {
    float local = (static_cast<float>(y) + 0.5F - q.dest.y) * sv;
    if (q.flipY) local = q.source.height - local;
    const int sy = std::clamp(static_cast<int>(std::floor(q.source.y + local)), sy_min, sy_max);
    const std::uint8_t* row = src.At(0, sy);
    std::uint8_t* d = target.At(px0, y);
    const int* col = cols.data();
    if (rows) {
      std::memcpy(d, row + cols.front() * 4, cols.size() * 4);
    } else if (copy) {
      for (int x = px0; x < px1; ++x, d += 4, ++col) std::memcpy(d, row + *col * 4, 4);
    } else if (plain) {
      // Untinted: opaque pixels copy, clear ones are skipped.
      for (int x = px0; x < px1; ++x, d += 4, ++col) {
        const std::uint8_t* p = row + *col * 4;
        if (p[3] == 255) {
          std::memcpy(d, p, 4);
        } else if (p[3] != 0) {
          Blend(d, p, tint);
        }
      }
    } else {
      for (int x = px0; x < px1; ++x, d += 4, ++col) Blend(d, row + *col * 4, tint);
    }
  }
}

// Goes over the frame pixels and looks up the source for each, rather than pushing source pixels
// out, so the turned quad has no holes.
void Rotated(Image& target, const Image& src, const DrawQuad& q, const Rect* clip, const Tint& tint) {
  const float rad = q.angle * std::numbers::pi_v<float> / 180.0F;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  const float cx = q.dest.x + q.dest.width / 2;
  const float cy = q.dest.y + q.dest.height / 2;
  const float hw = q.dest.width / 2;
  const float hh = q.dest.height / 2;
  // Bounds of the turned rectangle (clockwise on the frame, whose y runs down).
  const float ex = std::abs(hw * c) + std::abs(hh * s);
  // A 100 x 20 quad turned by 90 degrees reaches 10 across and 50 down from its centre.
  const float ey = std::abs(hw * s) + std::abs(hh * c);
  const PixelBox box = Box(cx - ex, cy - ey, cx + ex, cy + ey, clip, target);
  const int px0 = box.x0;
  const int py0 = box.y0;
  const int px1 = box.x1;
  const int py1 = box.y1;
  const float su = q.source.width / q.dest.width;
  const float sv = q.source.height / q.dest.height;
  for (int y = py0; y < py1; ++y) {
    for (int x = px0; x < px1; ++x) {
      const float dx = static_cast<float>(x) + 0.5F - cx;
      const float dy = static_cast<float>(y) + 0.5F - cy;
      // Turn the pixel back by the angle to find it in the upright rectangle.
      const float lx = dx * c + dy * s + hw;
      const float ly = -dx * s + dy * c + hh;
      // The bounds are wider than the turned quad, so pixels in their corners are passed over.
      if (lx < 0 || ly < 0 || lx >= q.dest.width || ly >= q.dest.height) continue;
      const float u = (q.flipX ? q.dest.width - lx : lx) * su;
      const float v = (q.flipY ? q.dest.height - ly : ly) * sv;
      const int sx = std::clamp(static_cast<int>(q.source.x + u), 0, src.width() - 1);
      const int sy = std::clamp(static_cast<int>(q.source.y + v), 0, src.height() - 1);
      Blend(target.At(x, y), src.At(sx, sy), tint);
    }
  }
}

}  // namespace

// The size tests must come first: both painters divide by the destination size and clamp samples
// to the source's last column and row.
void RasteriseQuad(Image& target, const Image& source, const DrawQuad& q, const Rect* clip) {
  if (source.width() == 0 || source.height() == 0 || q.dest.width <= 0 || q.dest.height <= 0) return;
  const Tint tint{Byte(q.tint.r), Byte(q.tint.g), Byte(q.tint.b), Byte(q.tint.a)};
  if (tint.a == 0) return;
  // Whole turns such as 360 or -720 leave the quad upright, so they take the faster path too.
  if (std::fmod(std::abs(q.angle), 360.0F) == 0) {
    Upright(target, source, q, clip, tint);
  } else {
    Rotated(target, source, q, clip, tint);
  }
}

}  // namespace engine
