/*
 * Converts pictures between RGBA memory and PNG through libpng's simplified API, and copies one
 * picture into another. Encoding signals failure with an empty vector, decoding with no value and
 * a text in error.
 */
#include "tools/pack/image.h"

#include <png.h>

#include <cstring>

namespace pack {

std::vector<std::uint8_t> EncodePng(const Image& image) {
  png_image p{};
  p.version = PNG_IMAGE_VERSION;
  p.width = static_cast<png_uint_32>(image.width);
  p.height = static_cast<png_uint_32>(image.height);
  p.format = PNG_FORMAT_RGBA;
  // One pass into a buffer of the largest size a PNG of this image can take: asking for the
  // exact size first would encode every picture twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(p);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&p, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) return {};
  // On success libpng has set size to the bytes written, so the unused tail is cut off.
  out.resize(size);
  return out;
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> png, std::string& error) {
  png_image p{};
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&p, png.data(), png.size())) {
    error = std::string("not a readable PNG: ") + p.message;
    return std::nullopt;
  }
  // Set before the buffer is sized: it makes libpng convert grey or palette pictures to four bytes
  // a pixel, and PNG_IMAGE_SIZE depends on it.
  p.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(p.width);
  image.height = static_cast<int>(p.height);
  image.rgba.resize(PNG_IMAGE_SIZE(p));
  if (!png_image_finish_read(&p, nullptr, image.rgba.data(), 0, nullptr)) {
    error = std::string("not a readable PNG: ") + p.message;
    png_image_free(&p);
    return std::nullopt;
  }
  return image;
}

void Blit(const Image& from, Image& to, int x, int y) {
  for (int row = 0; row < from.height; ++row) {
    auto src = from.rgba.begin() + static_cast<std::ptrdiff_t>(row) * from.width * 4;
    // For a target 10 wide, x = 3, y = 2 and row 0, the offset is (2 * 10 + 3) * 4 = 92 bytes.
    auto dst = to.rgba.begin() + (static_cast<std::ptrdiff_t>(y + row) * to.width + x) * 4;
    std::copy(src, src + from.width * 4, dst);
  }
}

}  // namespace pack
