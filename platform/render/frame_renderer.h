#pragma once
// FrameRenderer: draws the UI into a 720 x 1280 frame in memory with SDL's software renderer, so a
// frame looks the same headless and in a window (the window only scales the finished frame). It
// keeps one texture per picture and refreshes it when the picture's version changes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/scene/math.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Scene;

class FrameRenderer {
 public:
  FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;
  ~FrameRenderer();

  [[nodiscard]] bool ok() const { return renderer_ != nullptr; }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;

  Color background = Color::FromRgba8(0x16, 0x1A, 0x2E);

  // Clears the frame and draws every visible widget of `scene` through the main UI camera.
  void Draw(Scene& scene);
  // Clears the frame and draws `list`.
  void Draw(const DrawList& list);
  [[nodiscard]] const DrawList& lastList() const { return list_; }

  // The frame as a picture, and as a PNG file.
  [[nodiscard]] std::shared_ptr<Image> Capture() const;
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
  // The frame's pixels (RGBA, rows from the top) for a window to present.
  [[nodiscard]] SDL_Surface* surface() const { return surface_; }

  [[nodiscard]] std::size_t cachedTextures() const { return textures_.size(); }

 private:
  SDL_Texture* TextureFor(const std::shared_ptr<const Image>& image);
  void Evict();

  struct Cached {
    std::weak_ptr<const Image> image;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
  };
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
  std::unordered_map<std::uint64_t, Cached> textures_;
  DrawList list_;
  long long frames_ = 0;
};

}  // namespace engine
