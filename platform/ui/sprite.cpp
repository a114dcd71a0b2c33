/*
 * Draws one named region of an atlas through the picture filling of its base class. Only the atlas
 * and the name are stored, and sizing and drawing both look the region up afresh, so a change of
 * either shows at the next call.
 */
#include "platform/ui/sprite.h"

#include "platform/templates/register.h"
#include "platform/ui/draw_context.h"

namespace engine {

void UISprite::Describe(ComponentType<UISprite>& t) {
  t.Inherit<UIBasicSprite>();
  t.Custom("atlas", [](UISprite& s, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_string()) return ctx.Error(where, "expected an atlas resource path");
    // A failed lookup still replaces the old atlas with null, besides reporting the error.
    s.atlas_ = UIAtlas::Resource(v.get<std::string>());
    if (!s.atlas_) ctx.Error(where, "no atlas \"" + v.get<std::string>() + "\"");
  });
  t.Custom("spriteName",
           [](UISprite& s, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
             if (!v.is_string()) return ctx.Error(where, "expected a sprite name");
             // The name is not checked against the atlas here, so the two fields may be bound in
             // either order.
             s.sprite_name_ = v.get<std::string>();
           });
}

const AtlasSprite* UISprite::GetAtlasSprite() const {
  return atlas_ ? atlas_->GetSprite(sprite_name_) : nullptr;
}

void UISprite::MakePixelPerfect() {
  if (const AtlasSprite* s = GetAtlasSprite()) SetDimensions(s->width, s->height);
}

void UISprite::Fill(DrawContext& ctx) {
  const AtlasSprite* s = GetAtlasSprite();
  if (s == nullptr) return;
  // Braces forbid narrowing int to float, hence the casts. The borders go in the order left,
  // bottom, right, top.
  FillPicture(ctx, atlas_->texture(),
              {static_cast<float>(s->x), static_cast<float>(s->y), static_cast<float>(s->width),
               static_cast<float>(s->height)},
              {s->borderLeft, s->borderBottom, s->borderRight, s->borderTop});
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UISprite, "UISprite")
