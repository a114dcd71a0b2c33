// Reading and writing picture files in the browser: stb_image and stb_image_write.

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ui/image_codec.h"

// Each stb library is one file: declarations and, here, its implementation.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

std::shared_ptr<Image> DecodePicture(const void* data, std::size_t size, std::string& error) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, so the result is RGBA;
  // `channels` receives the file's own count and is not used.
  stbi_uc* rgba =
      stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels, 4);
  if (rgba == nullptr) {
    error = stbi_failure_reason();
    return nullptr;
  }
  auto image = std::make_shared<Image>(w, h);
  // One block copy is enough because rows are tightly packed on both sides: a 10 by 5 picture is
  // 10 * 5 * 4 = 200 bytes.
  std::memcpy(image->pixels(), rgba, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The decoder's buffer belongs to this function, and the picture now has its own copy.
  stbi_image_free(rgba);
  return image;
}

std::shared_ptr<Image> LoadPicture(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePicture(bytes.data(), bytes.size(), error);
}

bool SavePicturePng(const Image& image, const std::filesystem::path& file, std::string& error) {
  // The writer returns 0 on failure; the last argument is the length of one row in bytes.
  if (stbi_write_png(file.string().c_str(), image.width(), image.height(), 4, image.pixels(), image.width() * 4) ==
      0) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
