#pragma once
// Damage tracking: which frame pixels can differ between the previous frame's draw list and this
// one. A pixel's colour depends only on the quads that cover it, in order, so a pixel that no
// added, removed or changed quad touches keeps its colour. Quads are matched between the two lists
// in order (a common subsequence), which keeps a quad that only moved in the list (because one was
// inserted before it) from counting as changed.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ui/draw_list.h"

namespace engine {

// Frame pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  [[nodiscard]] long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  [[nodiscard]] bool Intersects(const PixelRect& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool operator==(const PixelRect&) const = default;
};

// Every frame pixel `quad` can paint, clipped by `clip` and the frame (a little generous).
PixelRect QuadPixelBounds(const DrawQuad& quad, const Rect* clip, int width, int height);

class DamageTracker {
 public:
  // Compares `list` with the list of the previous call and returns the pixels to redraw: a few
  // disjoint rectangles, none when the frames are alike. The first call, and the first after
  // Invalidate or a change of size or background, damages the whole frame.
  std::vector<PixelRect> Update(const DrawList& list, int width, int height, Color background);
  void Invalidate() { valid_ = false; }

 private:
  // What decides a quad's pixels: its picture (by id and version, read when it was drawn), where
  // it samples and lands, its turn, mirroring, tint and clip.
  struct Key {
    std::array<std::uint32_t, 22> words{};
    std::uint64_t hash = 0;
    PixelRect bounds;
    bool operator==(const Key& o) const { return hash == o.hash && words == o.words; }
  };
  static Key MakeKey(const DrawQuad& quad, const Rect* clip, int width, int height);

  std::vector<Key> previous_;
  std::vector<Key> next_;
  int width_ = 0;
  int height_ = 0;
  Color background_;
  bool valid_ = false;
};

// Adds `r` to a set of disjoint-ish rectangles, joining it with those it overlaps or lies close to.
void AddDamage(std::vector<PixelRect>& rects, PixelRect r);

}  // namespace engine
