#pragma once
// UITexture: a whole picture (or the part `uvRect` names) drawn over the widget. A texture with no
// picture and a colour draws a plain coloured rectangle only when `solid` is set, so an empty
// picture slot stays empty.

#include <memory>

#include "platform/ui/basic_sprite.h"
#include "platform/ui/image.h"

namespace engine {

class UITexture : public UIBasicSprite {
 public:
  static void Describe(ComponentType<UITexture>& t);

  [[nodiscard]] const std::shared_ptr<const Image>& mainTexture() const { return texture_; }
  void SetMainTexture(std::shared_ptr<const Image> image) { texture_ = std::move(image); }
  Rect uvRect{0, 0, 1, 1};  // fractions of the picture, from its lower-left corner
  bool solid = false;       // without a picture, fill with the colour

  void MakePixelPerfect() override;
  void Fill(DrawContext& ctx) override;

 private:
  std::shared_ptr<const Image> texture_;
};

}  // namespace engine
