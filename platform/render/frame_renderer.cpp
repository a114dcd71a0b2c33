#include "platform/render/frame_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/raster.h"
#include "platform/ui/camera.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/view.h"

namespace engine {

FrameRenderer::FrameRenderer()
    : frame_(static_cast<int>(UIView::kDesignWidth), static_cast<int>(UIView::kDesignHeight)) {}

void FrameRenderer::Draw(Scene& scene) {
  CollectDrawList(scene, UICamera::CurrentView(), list_);
  Draw(list_);
}

void FrameRenderer::Draw(const DrawList& list) {
  const auto white = ImageCache::White();
  // A first quad that paints the whole frame opaque makes clearing it first wasted work.
  bool covered = false;
  if (!list.quads.empty()) {
    const DrawQuad& q = list.quads.front();
    const Image& img = q.image ? *q.image : *white;
    covered = q.clip < 0 && q.angle == 0 && q.tint.a >= 1 && img.width() == 1 && img.height() == 1 &&
              img.At(0, 0)[3] == 255 && q.dest.x <= 0 && q.dest.y <= 0 &&
              q.dest.x + q.dest.width >= static_cast<float>(frame_.width()) &&
              q.dest.y + q.dest.height >= static_cast<float>(frame_.height());
  }
  if (!covered) {
    Color bg = background;
    bg.a = 1;
    frame_.Fill(bg);
  }
  for (const DrawQuad& q : list.quads) {
    const Rect* clip = q.clip >= 0 ? &list.clips[static_cast<std::size_t>(q.clip)] : nullptr;
    RasteriseQuad(frame_, q.image ? *q.image : *white, q, clip);
  }
  frame_.Touch();
}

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
