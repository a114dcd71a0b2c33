/*
 * Creates, fills, loads and saves pictures, and keeps those loaded by resource path in one cache
 * for the process. Reading and writing files is left to the picture codec; each picture it returns
 * is then surveyed once for being opaque or of a single colour. The cache hands out shared
 * pointers to const pictures, and its map is touched only under its mutex.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "platform/ui/image_codec.h"

namespace engine {
namespace {

// Atomic, so pictures created on different threads still get different ids.
std::atomic<std::uint64_t> g_next_id{1};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }

struct Cache {
  std::mutex mutex;
  // std::less<> lets a string_view be looked up without building a string first.
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> images;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

// Negative sizes become 0. The members are initialised in the order they are declared, so the
// pixel count uses the clamped sizes. The zeros make a new picture fully transparent.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0),
      id_(g_next_id++) {}

void Image::Fill(Color c) { FillRect(0, 0, width_, height_, c); }

void Image::FillRect(int x, int y, int w, int h, Color c) {
  const std::uint8_t px[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  // The right edge is taken from the unclipped x, so the part hanging over the left is lost: x =
  // -5 with w = 8 paints columns 0 to 2.
  const int x1 = std::min(x + w, width_);
  const int y1 = std::min(y + h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  // One row by pixels, the others copied from it.
  for (int xx = x0; xx < x1; ++xx) std::memcpy(At(xx, y0), px, 4);
  const auto bytes = static_cast<std::size_t>(x1 - x0) * 4;
  for (int yy = y0 + 1; yy < y1; ++yy) std::memcpy(At(x0, yy), At(x0, y0), bytes);
  Touch();
}

// A friend of Image because it must read the pixels directly: the writable accessors would clear
// the very flags it sets.
class ImageDecoding {
 public:
  // Whether every pixel is alike and whether every one is opaque, so drawing can take short cuts.
  static void Survey(Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width_) * 4;
    const std::uint8_t* p = image.pixels_.data();
    if (row == 0 || image.height_ == 0) return;
    std::uint8_t alpha = 255;
    // The AND stays at 255 only if every alpha is 255; a single 254 already clears a bit.
    for (std::size_t i = 3; i < image.pixels_.size(); i += 4) alpha &= p[i];
    image.opaque_ = alpha == 255;
    // Compares the first row with its first pixel, then each further row with the first. Any
    // difference returns early and leaves uniform_ false.
    for (std::size_t x = 4; x < row; x += 4) {
      if (std::memcmp(p, p + x, 4) != 0) return;
    }
    for (int y = 1; y < image.height_; ++y) {
      if (std::memcmp(p, p + row * static_cast<std::size_t>(y), row) != 0) return;
    }
    image.uniform_ = true;
  }
};

std::shared_ptr<Image> Image::Decode(const void* data, std::size_t size, std::string& error) {
  std::shared_ptr<Image> image = DecodePicture(data, size, error);
  if (image) ImageDecoding::Survey(*image);
  return image;
}

std::shared_ptr<Image> Image::Load(const std::filesystem::path& file, std::string& error) {
  std::shared_ptr<Image> image = LoadPicture(file, error);
  if (image) ImageDecoding::Survey(*image);
  return image;
}

bool Image::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (width_ == 0 || height_ == 0) {
    error = "empty picture";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return SavePicturePng(*this, file, error);
}

std::shared_ptr<const Image> ImageCache::Resource(std::string_view path) {
  auto& c = TheCache();
  // Held during the load too, so two threads asking for the same picture load it once; requests
  // for other pictures wait meanwhile.
  std::lock_guard lock(c.mutex);
  // The key is the path as given, so "Textures/Logo" and "Textures/Logo.png" become two entries,
  // each with its own picture.
  if (auto it = c.images.find(path); it != c.images.end()) return it->second;
  std::filesystem::path file = Folders::resources() / std::string(path);
  if (!file.has_extension()) file += ".png";
  std::string error;
  std::shared_ptr<Image> loaded = Image::Load(file, error);
  if (loaded) loaded->SetName(std::string(path));
  std::shared_ptr<const Image> image = std::move(loaded);
  if (!image) LogWarning("picture {} not loaded: {}", path, error);
  c.images.emplace(std::string(path), image);  // a missing picture stays missing, without a retry each frame
  return image;
}

std::shared_ptr<const Image> ImageCache::White() {
  static const std::shared_ptr<const Image> white = [] {
    auto img = std::make_shared<Image>(1, 1);
    img->Fill(Color::White());
    return img;
  }();
  return white;
}

void ImageCache::Clear() {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  // Drops only the cache's own references, so pictures still held elsewhere live on. Paths
  // remembered as missing are tried again on the next request.
  c.images.clear();
}

}  // namespace engine
