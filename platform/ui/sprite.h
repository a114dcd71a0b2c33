#pragma once
// UISprite: a named sprite of an atlas. Without its atlas or sprite it draws nothing (a missing asset
// is none), and MakePixelPerfect gives it the sprite's own pixel size.

#include <memory>
#include <string>

#include "platform/ui/atlas.h"
#include "platform/ui/basic_sprite.h"

namespace engine {

class UISprite : public UIBasicSprite {
 public:
  static void Describe(ComponentType<UISprite>& t);

  [[nodiscard]] const std::shared_ptr<UIAtlas>& atlas() const { return atlas_; }
  void SetAtlas(std::shared_ptr<UIAtlas> atlas) { atlas_ = std::move(atlas); }
  [[nodiscard]] const std::string& spriteName() const { return sprite_name_; }
  void SetSpriteName(std::string name) { sprite_name_ = std::move(name); }
  // The sprite's rectangle in its atlas, or null.
  [[nodiscard]] const AtlasSprite* GetAtlasSprite() const;

  void MakePixelPerfect() override;
  void Fill(DrawContext& ctx) override;

 private:
  std::shared_ptr<UIAtlas> atlas_;
  std::string sprite_name_;
};

}  // namespace engine
