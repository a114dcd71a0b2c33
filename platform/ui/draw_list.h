#pragma once
// What one frame of the UI draws, in order: textured quads in design-frame pixels, each with an
// optional clip rectangle. The widget layer fills it; the renderer only rasterises it.

#include <memory>
#include <vector>

#include "platform/scene/math.h"
#include "platform/ui/image.h"

namespace engine {

struct DrawQuad {
  std::shared_ptr<const Image> image;
  Rect source;      // picture pixels, x and y from the picture's top-left corner
  Rect dest;        // frame pixels, x and y the top-left corner
  float angle = 0;  // degrees clockwise around the centre of `dest`
  bool flipX = false;
  bool flipY = false;
  Color tint;     // multiplies the picture's colour; `a` is the final alpha
  int clip = -1;  // index into DrawList::clips, or -1
};

struct DrawList {
  std::vector<DrawQuad> quads;
  std::vector<Rect> clips;  // frame pixels, x and y the top-left corner
  void Clear() {
    quads.clear();
    clips.clear();
  }
};

}  // namespace engine
