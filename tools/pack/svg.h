#pragma once
// Rendering SVG sources to pictures, at the size the SVG itself gives. Available when the build
// found librsvg; otherwise every render fails with a message that says so.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "tools/pack/image.h"

namespace pack {

bool SvgRenderingAvailable();
std::optional<Image> RenderSvg(std::span<const std::uint8_t> svg, std::string& error);

}  // namespace pack
