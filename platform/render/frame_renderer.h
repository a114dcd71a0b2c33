#pragma once
// FrameRenderer: draws the UI into a 720 x 1280 frame in memory with our own software rasteriser,
// so a frame looks the same headless and in a window (the window only scales the finished frame).
// Each Draw redraws only the pixels that changed since the last one (see damage.h): the frame
// always holds the whole picture, exactly as a full redraw would paint it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/damage.h"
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

  // Brings the frame up to every visible widget of `scene` through the main UI camera.
  void Draw(Scene& scene);
  // Brings the frame up to `list`.
  void Draw(const DrawList& list);
  // The next Draw repaints the whole frame.
  void Invalidate() { damage_tracker_.Invalidate(); }
  [[nodiscard]] const DrawList& lastList() const { return list_; }
  // The pixels the last Draw repainted; empty when the frame did not change.
  [[nodiscard]] const std::vector<PixelRect>& damage() const { return damage_; }
  [[nodiscard]] bool changed() const { return !damage_.empty(); }

  // The frame's pixels (RGBA, rows from the top, opaque).
  [[nodiscard]] const Image& frame() const { return frame_; }
  [[nodiscard]] std::shared_ptr<Image> Capture() const;
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  void Repaint(const DrawList& list, const PixelRect& area);

  Image frame_;
  DrawList list_;
  DamageTracker damage_tracker_;
  std::vector<PixelRect> damage_;
};

}  // namespace engine
