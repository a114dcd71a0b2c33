#pragma once
// Letters drawn as coverage (one alpha value a pixel) in a colour over an image, source over
// destination and not premultiplied, so shadows and outlines sit under the letters. Each font
// backend hands over its own coverage.

#include <cstddef>
#include <cstdint>

#include "platform/scene/math.h"
#include "platform/ui/image.h"

namespace engine {

// `coverage` holds `h` rows of `w` values, `pitch` bytes apart, `step` bytes between values; its
// top-left corner lands on (x, y) of `target`.
void BlendCoverage(Image& target, int x, int y, const std::uint8_t* coverage, int w, int h,
                   std::ptrdiff_t pitch, int step, const Color& color);

}  // namespace engine
