/*
 * Places sprites row by row, then copies them into one sheet. Positions are worked out first
 * because the sheet's height is known only after the last row. Sprites are sorted by name at the
 * end, separately from their packing order.
 */
#include "tools/pack/atlas_pack.h"

#include <algorithm>
#include <cmath>

namespace pack {

PackedAtlas PackSprites(const std::vector<std::pair<std::string, Image>>& sprites) {
  constexpr int kGap = 2;
  std::vector<std::size_t> order(sprites.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto& x = sprites[a];
    const auto& y = sprites[b];
    // Equal heights fall back to the name, so input order does not change the sheet.
    if (x.second.height != y.second.height) return x.second.height > y.second.height;
    return x.first < y.first;
  });
  double area = 0;
  int widest = 1;
  for (const auto& [name, image] : sprites) {
    area += static_cast<double>(image.width + kGap) * (image.height + kGap);
    widest = std::max(widest, image.width);
  }
  // Aims for a square, but never narrower than the widest sprite. Four 30 x 30 sprites cover 4 *
  // 32 * 32 = 4096, so the width is 64: two per row, and a height of 62.
  const int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area))));
  PackedAtlas out;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  std::vector<std::pair<std::size_t, std::pair<int, int>>> places;
  for (std::size_t i : order) {
    const auto& image = sprites[i].second;
    if (x > 0 && x + image.width > width) {
      x = 0;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    places.push_back({i, {x, y}});
    x += image.width + kGap;
    rowHeight = std::max(rowHeight, image.height);
  }
  out.sheet.width = width;
  // With no sprites the sheet is still 1 x 1.
  out.sheet.height = std::max(1, y + rowHeight);
  out.sheet.rgba.assign(static_cast<std::size_t>(out.sheet.width) * out.sheet.height * 4, 0);
  for (const auto& [i, at] : places) {
    const auto& [name, image] = sprites[i];
    Blit(image, out.sheet, at.first, at.second);
    out.sprites.push_back({name, at.first, at.second, image.width, image.height});
  }
  std::sort(out.sprites.begin(), out.sprites.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

}  // namespace pack
