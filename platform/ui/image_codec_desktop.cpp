// Reading and writing picture files on the desktop: libpng for 8-bit PNG files (what bundles
// carry), straight into the picture with no surface, conversion or second copy; SDL_image for the
// other formats and for saving.

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>

#include "platform/ui/image_codec.h"

namespace engine {
namespace {

std::shared_ptr<Image> FromSurface(SDL_Surface* loaded, std::string& error) {
  if (loaded == nullptr) {
    error = IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  auto image = std::make_shared<Image>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image->At(0, y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

// An 8-bit PNG file: the bytes of its signature and header, and a bit depth of at most 8.
bool IsEightBitPng(const void* data, std::size_t size) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* b = static_cast<const std::uint8_t*>(data);
  return size > 24 && std::memcmp(b, kSignature, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0 && b[24] <= 8;
}

std::shared_ptr<Image> DecodePng(const void* data, std::size_t size, std::string& error) {
  png_image p{};
  p.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&p, data, size) == 0) {
    error = p.message;
    png_image_free(&p);
    return nullptr;
  }
  p.format = PNG_FORMAT_RGBA;
  auto image = std::make_shared<Image>(static_cast<int>(p.width), static_cast<int>(p.height));
  if (png_image_finish_read(&p, nullptr, image->pixels(), 0, nullptr) == 0) {
    error = p.message;
    png_image_free(&p);
    return nullptr;
  }
  return image;
}

}  // namespace

std::shared_ptr<Image> DecodePicture(const void* data, std::size_t size, std::string& error) {
  if (IsEightBitPng(data, size)) return DecodePng(data, size, error);
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  return FromSurface(IMG_Load_RW(rw, 1), error);
}

std::shared_ptr<Image> LoadPicture(const std::filesystem::path& file, std::string& error) {
  return FromSurface(IMG_Load(file.string().c_str()), error);
}

bool SavePicturePng(const Image& image, const std::filesystem::path& file, std::string& error) {
  // SDL only reads the pixels here; the cast is the price of its C interface.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels()), image.width(), image.height(),
                                         32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
