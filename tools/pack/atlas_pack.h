#pragma once
// Packs sprite pictures into one sheet: rows of sprites, tallest first, two pixels apart so that
// filtering never bleeds one sprite into the next. The same sprites always give the same sheet.

#include <string>
#include <utility>
#include <vector>

#include "platform/bundles/assets.h"
#include "tools/pack/image.h"

namespace pack {

struct PackedAtlas {
  Image sheet;
  std::vector<engine::Sprite> sprites;  // in name order
};

PackedAtlas PackSprites(const std::vector<std::pair<std::string, Image>>& sprites);

}  // namespace pack
