/*
 * Draws a picture, or a part of it, over the widget through the base class's picture filling, or a
 * plain fill when there is no picture and `solid` is set. The same uvRect decides both the part
 * drawn and the size MakePixelPerfect gives.
 */
#include "platform/ui/texture.h"

#include <cmath>

#include "platform/templates/register.h"
#include "platform/ui/draw_context.h"

namespace engine {

void UITexture::Describe(ComponentType<UITexture>& t) {
  t.Inherit<UIBasicSprite>();
  t.Field("uvRect", &UITexture::uvRect);
  t.Field("solid", &UITexture::solid);
  t.Custom("texture",
           [](UITexture& tex, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
             if (!v.is_string()) return ctx.Error(where, "expected a picture resource path");
             tex.texture_ = ImageCache::Resource(v.get<std::string>());
             if (!tex.texture_) ctx.Error(where, "no picture \"" + v.get<std::string>() + "\"");
           });
}

void UITexture::MakePixelPerfect() {
  if (!texture_) return;
  // Rounds to the nearest pixel, halves upward: 33 pixels at a uvRect width of 0.5 become 17.
  SetDimensions(static_cast<int>(std::lround(static_cast<float>(texture_->width()) * uvRect.width)),
                static_cast<int>(std::lround(static_cast<float>(texture_->height()) * uvRect.height)));
}

void UITexture::Fill(DrawContext& ctx) {
  if (!texture_) {
    if (solid) FillPicture(ctx, ImageCache::White(), {0, 0, 1, 1}, {});
    return;
  }
  const auto w = static_cast<float>(texture_->width());
  const auto h = static_cast<float>(texture_->height());
  // uvRect counts from the bottom but the source rectangle from the top, so y is flipped: the
  // lowest quarter of a 100-pixel picture starts at row 75.
  const Rect src{uvRect.x * w, (1 - uvRect.y - uvRect.height) * h, uvRect.width * w, uvRect.height * h};
  FillPicture(ctx, texture_, src, {});
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UITexture, "UITexture")
