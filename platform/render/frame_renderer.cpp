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
  Color bg = background;
  bg.a = 1;
  frame_.Fill(bg);
  const auto white = ImageCache::White();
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
