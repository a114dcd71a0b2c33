#pragma once
// FrameRenderer: draws the UI into a 720 x 1280 frame in memory with our own software rasteriser,
// so a frame looks the same headless and in a window (the window only scales the finished frame).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/math.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"

namespace engine {

class Scene;

class FrameRenderer {
 public:
  FrameRenderer();

  [[nodiscard]] bool ok() const { return true; }
  [[nodiscard]] int width() const { return frame_.width(); }
  [[nodiscard]] int height() const { return frame_.height(); }

  Color background = Color::FromRgba8(0x16, 0x1A, 0x2E);

  // Clears the frame and draws every visible widget of `scene` through the main UI camera.
  void Draw(Scene& scene);
  // Clears the frame and draws `list`.
  void Draw(const DrawList& list);
  [[nodiscard]] const DrawList& lastList() const { return list_; }

  // The frame's pixels (RGBA, rows from the top, opaque).
  [[nodiscard]] const Image& frame() const { return frame_; }
  [[nodiscard]] std::shared_ptr<Image> Capture() const;
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  Image frame_;
  DrawList list_;
};

}  // namespace engine
