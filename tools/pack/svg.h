#pragma once
// Rendering SVG sources to pictures, at the size the SVG itself gives. Available when the build
// found librsvg; otherwise every render fails with a message that says so.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "tools/pack/image.h"

namespace pack {

bool SvgRenderingAvailable();
std::optional<Image> RenderSvg(std::span<const std::uint8_t> svg, std::string& error);
// Parses the SVG and gives the size it would render at, without drawing it.
std::optional<std::pair<int, int>> SvgSize(std::span<const std::uint8_t> svg, std::string& error);

}  // namespace pack
