#pragma once
// A picture in memory: 8-bit RGBA rows from the top, not premultiplied. Widgets hold pictures
// through shared pointers; the renderer keeps one GPU-free copy per picture id and version.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/math.h"

namespace engine {

class Image {
 public:
  Image(int width, int height);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] std::uint8_t* pixels() {
    uniform_ = opaque_ = false;
    return pixels_.data();
  }
  [[nodiscard]] const std::uint8_t* pixels() const { return pixels_.data(); }
  [[nodiscard]] std::uint8_t* At(int x, int y) {
    uniform_ = opaque_ = false;
    return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  }
  [[nodiscard]] const std::uint8_t* At(int x, int y) const {
    return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  }
  void Fill(Color c);
  void FillRect(int x, int y, int w, int h, Color c);

  // Every pixel is the same as the first (known for decoded pictures and 1 x 1 ones), so drawing
  // it is drawing a plain colour.
  [[nodiscard]] bool uniform() const { return uniform_ || (width_ == 1 && height_ == 1); }
  // Every pixel is fully opaque (known for decoded pictures), so drawing it untinted is copying.
  [[nodiscard]] bool opaque() const { return opaque_; }

  // Unique for the life of the process, so a cache never mistakes a new picture for a freed one.
  [[nodiscard]] std::uint64_t id() const { return id_; }
  // Bumped by whoever changes the pixels, so cached copies are refreshed.
  [[nodiscard]] std::uint64_t version() const { return version_; }
  void Touch() { ++version_; }
  // Where the picture came from (an asset or resource path), so what a widget shows can be read
  // back by name; empty for a picture made in memory.
  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // PNG, JPEG and the other formats the platform's picture codec reads (image_codec.h); null with
  // the reason in `error`.
  static std::shared_ptr<Image> Load(const std::filesystem::path& file, std::string& error);
  static std::shared_ptr<Image> Decode(const void* data, std::size_t size, std::string& error);
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
  std::uint64_t version_ = 0;
  // Found when a picture is decoded; cleared by any writable access to the pixels.
  bool uniform_ = false;
  bool opaque_ = false;
  friend class ImageDecoding;
  std::string name_;
};

// Built-in pictures by resource path ("Textures/Logo" or "Textures/Logo.png"), loaded once.
class ImageCache {
 public:
  static std::shared_ptr<const Image> Resource(std::string_view path);
  // A 1 x 1 white picture, for plain coloured quads.
  static std::shared_ptr<const Image> White();
  static void Clear();
};

}  // namespace engine
