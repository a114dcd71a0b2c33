#include "platform/render/frame_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/camera.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/view.h"

namespace engine {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }

SDL_Rect ToSdl(const Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x));
  const int y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width));
  const int y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Cuts an upright quad to the clip rectangle, taking the matching part of its source, because SDL's
// software renderer drops a clipped copy whose source shrinks below a pixel. False when nothing
// shows. A one-pixel picture is the same everywhere, so its source stays whole.
bool ClipQuad(const Rect& clip, bool uniform, Rect& source, Rect& dest) {
  const float x0 = std::max(dest.x, clip.x);
  const float y0 = std::max(dest.y, clip.y);
  const float x1 = std::min(dest.x + dest.width, clip.x + clip.width);
  const float y1 = std::min(dest.y + dest.height, clip.y + clip.height);
  if (x1 <= x0 || y1 <= y0) return false;
  if (!uniform) {
    const float sx = source.width / dest.width;
    const float sy = source.height / dest.height;
    source = {source.x + (x0 - dest.x) * sx, source.y + (y0 - dest.y) * sy, (x1 - x0) * sx, (y1 - y0) * sy};
  }
  dest = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

FrameRenderer::FrameRenderer() {
  surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(UIView::kDesignWidth),
                                     static_cast<int>(UIView::kDesignHeight), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

FrameRenderer::~FrameRenderer() {
  for (auto& [id, c] : textures_) SDL_DestroyTexture(c.texture);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

int FrameRenderer::width() const { return surface_ != nullptr ? surface_->w : 0; }
int FrameRenderer::height() const { return surface_ != nullptr ? surface_->h : 0; }

void FrameRenderer::Draw(Scene& scene) {
  CollectDrawList(scene, UICamera::CurrentView(), list_);
  Draw(list_);
}

SDL_Texture* FrameRenderer::TextureFor(const std::shared_ptr<const Image>& image) {
  Cached& c = textures_[image->id()];
  if (c.texture != nullptr && c.version == image->version()) return c.texture;
  if (c.texture == nullptr) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width(),
                                  image->height());
    if (c.texture == nullptr) {
      textures_.erase(image->id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(c.texture, nullptr, image->pixels(), image->width() * 4);
  c.image = image;
  c.version = image->version();
  return c.texture;
}

void FrameRenderer::Evict() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.image.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameRenderer::Draw(const DrawList& list) {
  if (!ok()) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b), 255);
  SDL_RenderClear(renderer_);
  int clip = -1;
  for (const DrawQuad& q : list.quads) {
    if (q.clip != clip) {
      clip = q.clip;
      if (clip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
      } else {
        const SDL_Rect r = ToSdl(list.clips[static_cast<std::size_t>(clip)]);
        SDL_RenderSetClipRect(renderer_, &r);
      }
    }
    if (clip >= 0) {
      const Rect& c = list.clips[static_cast<std::size_t>(clip)];
      if (c.width < 1 || c.height < 1) continue;
    }
    const std::shared_ptr<const Image>& image = q.image ? q.image : ImageCache::White();
    if (image->width() == 0 || image->height() == 0) continue;
    SDL_Texture* tex = TextureFor(image);
    if (tex == nullptr) continue;
    SDL_SetTextureColorMod(tex, Byte(q.tint.r), Byte(q.tint.g), Byte(q.tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(q.tint.a));
    Rect source = q.source;
    Rect dest = q.dest;
    // Rotated and mirrored quads are left to SDL's clip rectangle.
    if (clip >= 0 && q.angle == 0 && !q.flipX && !q.flipY &&
        !ClipQuad(list.clips[static_cast<std::size_t>(clip)], image->width() == 1 && image->height() == 1,
                  source, dest)) {
      continue;
    }
    const SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                       std::max(1, static_cast<int>(std::lround(source.width))),
                       std::max(1, static_cast<int>(std::lround(source.height)))};
    const SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    if (q.angle == 0 && flip == 0) {
      SDL_RenderCopyF(renderer_, tex, &src, &dst);
    } else {
      SDL_RenderCopyExF(renderer_, tex, &src, &dst, q.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  if (++frames_ % 120 == 0) Evict();
}

std::shared_ptr<Image> FrameRenderer::Capture() const {
  if (!ok()) return nullptr;
  auto image = std::make_shared<Image>(surface_->w, surface_->h);
  SDL_LockSurface(surface_);
  for (int y = 0; y < surface_->h; ++y) {
    std::memcpy(
        image->At(0, y),
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
        static_cast<std::size_t>(surface_->w) * 4);
  }
  SDL_UnlockSurface(surface_);
  // The frame is opaque whatever the blending left in its alpha channel.
  for (int y = 0; y < image->height(); ++y) {
    for (int x = 0; x < image->width(); ++x) image->At(x, y)[3] = 255;
  }
  return image;
}

bool FrameRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
  auto image = Capture();
  if (!image) {
    error = error_.empty() ? "no frame" : error_;
    return false;
  }
  return image->SavePng(file, error);
}

}  // namespace engine
