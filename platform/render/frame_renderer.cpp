/*
 * Keeps one frame image of the design size and repaints only the areas that changed. Drawing a
 * scene collects its draw list, asks the damage tracker which rectangles differ and repaints each
 * of them from the full list. Pixels outside those rectangles are kept from earlier draws, so
 * whatever else overwrites the frame must also invalidate the tracker.
 */
#include "platform/render/frame_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/raster.h"
#include "platform/ui/camera.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/view.h"

namespace engine {
namespace {

// Whether `q` paints every pixel of `area` opaque on its own, so clearing under it is wasted work.
bool CoversOpaque(const DrawQuad& q, const Image& img, const PixelRect& area) {
  // The width is tested before At, so an image without columns is not read. One pixel's alpha
  // stands for the whole picture only because uniform() was required first.
  return q.clip < 0 && q.angle == 0 && q.tint.a >= 1 && img.uniform() && img.width() > 0 &&
         img.At(0, 0)[3] == 255 && q.dest.x <= static_cast<float>(area.x0) &&
         q.dest.y <= static_cast<float>(area.y0) && q.dest.x + q.dest.width >= static_cast<float>(area.x1) &&
         q.dest.y + q.dest.height >= static_cast<float>(area.y1);
}

}  // namespace

FrameRenderer::FrameRenderer()
    : frame_(static_cast<int>(UIView::kDesignWidth), static_cast<int>(UIView::kDesignHeight)) {}

void FrameRenderer::Draw(Scene& scene) {
  CollectDrawList(scene, UICamera::CurrentView(), list_);
  Draw(list_);
}

void FrameRenderer::Draw(const DrawList& list) {
  damage_ = damage_tracker_.Update(list, frame_.width(), frame_.height(), background);
  for (const PixelRect& area : damage_) Repaint(list, area);
  // Without damage no pixel was written, so the frame is not touched.
  if (!damage_.empty()) frame_.Touch();
}

// Clears `area` and draws every quad that reaches it, clipped to it. The rasteriser decides each
// pixel from its centre alone, so the pixels inside come out as a whole-frame draw paints them.
void FrameRenderer::Repaint(const DrawList& list, const PixelRect& area) {
  const auto white = ImageCache::White();
  const Rect box{static_cast<float>(area.x0), static_cast<float>(area.y0),
                 static_cast<float>(area.x1 - area.x0), static_cast<float>(area.y1 - area.y0)};
  // Only the first quad can replace the clearing, since it is painted beneath all the others.
  const DrawQuad* first = list.quads.empty() ? nullptr : &list.quads.front();
  if (first == nullptr || !CoversOpaque(*first, first->image ? *first->image : *white, area)) {
    Color bg = background;
    // The clear colour is made opaque whatever alpha the background carries, so old pixels do not
    // show through.
    bg.a = 1;
    frame_.FillRect(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0, bg);
  }
  for (const DrawQuad& q : list.quads) {
    const Rect* clip = q.clip >= 0 ? &list.clips[static_cast<std::size_t>(q.clip)] : nullptr;
    // Uses the same bounds as the tracker, so a quad that caused damage is not missed here.
    if (!QuadPixelBounds(q, clip, frame_.width(), frame_.height()).Intersects(area)) continue;
    Rect both = box;
    if (clip != nullptr) {
      const float x0 = std::max(box.x, clip->x);
      const float y0 = std::max(box.y, clip->y);
      const float x1 = std::min(box.x + box.width, clip->x + clip->width);
      const float y1 = std::min(box.y + box.height, clip->y + clip->height);
      // A clip that only shares an edge with the area leaves nothing to draw.
      if (x1 <= x0 || y1 <= y0) continue;
      both = {x0, y0, x1 - x0, y1 - y0};
    }
    RasteriseQuad(frame_, q.image ? *q.image : *white, q, &both);
  }
}

// Copies four bytes per pixel into a new image, so later draws do not change what the caller
// holds.
std::shared_ptr<Image> FrameRenderer::Capture() const {
  auto image = std::make_shared<Image>(frame_.width(), frame_.height());
  std::memcpy(image->pixels(), frame_.pixels(),
              static_cast<std::size_t>(frame_.width()) * frame_.height() * 4);
  return image;
}

bool FrameRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
  return frame_.SavePng(file, error);
}

}  // namespace engine
