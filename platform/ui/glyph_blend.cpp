/*
 * Lays one colour over an image through a coverage mask. Pixels outside the target are skipped, so
 * text may hang over an edge, and the image's version is raised at the end so cached copies are
 * refreshed.
 */
#include "platform/ui/glyph_blend.h"

#include <algorithm>

namespace engine {
namespace {

// Adding a half before the cast rounds to nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }

}  // namespace

void BlendCoverage(Image& target, int x, int y, const std::uint8_t* coverage, int w, int h,
                   std::ptrdiff_t pitch, int step, const Color& color) {
  const std::uint8_t r = Byte(color.r);
  const std::uint8_t g = Byte(color.g);
  const std::uint8_t b = Byte(color.b);
  const float a = std::clamp(color.a, 0.0F, 1.0F);
  for (int yy = 0; yy < h; ++yy) {
    const int ty = y + yy;
    if (ty < 0 || ty >= target.height()) continue;
    const std::uint8_t* row = coverage + static_cast<std::ptrdiff_t>(yy) * pitch;
    for (int xx = 0; xx < w; ++xx) {
      const int tx = x + xx;
      if (tx < 0 || tx >= target.width()) continue;
      const float sa = static_cast<float>(row[static_cast<std::ptrdiff_t>(xx) * step]) / 255.0F * a;
      if (sa <= 0) continue;
      std::uint8_t* dst = target.At(tx, ty);
      const float da = static_cast<float>(dst[3]) / 255.0F;
      const float out_a = sa + da * (1 - sa);
      // Each colour is weighted by its alpha and divided by the combined alpha, which is above
      // zero because sa is. Over a fully transparent pixel the result is the source colour
      // unchanged.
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
  target.Touch();
}

}  // namespace engine
