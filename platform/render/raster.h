#pragma once
// The software rasteriser the frame renderer uses: textured quads with a tint, nearest-pixel
// sampling, source-over blending onto an opaque frame, an optional clip rectangle, mirroring and
// rotation. A pixel belongs to a quad when its centre lies inside it, so quads that share an edge
// (the nine parts of a sliced sprite) neither overlap nor leave a gap.

#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"

namespace engine {

void RasteriseQuad(Image& target, const Image& source, const DrawQuad& quad, const Rect* clip);

}  // namespace engine
