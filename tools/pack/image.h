#pragma once
// Pictures in memory (8-bit RGBA, not premultiplied) and their PNG form.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pack {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top
};

std::vector<std::uint8_t> EncodePng(const Image& image);
std::optional<Image> DecodePng(std::span<const std::uint8_t> png, std::string& error);
// Copies `from` into `to` with its top-left corner at (x, y); it must fit.
void Blit(const Image& from, Image& to, int x, int y);

}  // namespace pack
