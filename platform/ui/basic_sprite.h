#pragma once
// UIBasicSprite: what sprites and textures share. A picture drawn stretched over the widget
// (Simple), with its border kept unstretched (Sliced), or cut to a fraction (Filled, for bars).

#include <memory>

#include "platform/ui/image.h"
#include "platform/ui/widget.h"

namespace engine {

class UIBasicSprite : public UIWidget {
 public:
  enum class Type { kSimple, kSliced, kFilled };
  enum class FillDirection { kHorizontal, kVertical };

  static void Describe(ComponentType<UIBasicSprite>& t);

  Type type = Type::kSimple;
  FillDirection fillDirection = FillDirection::kHorizontal;
  float fillAmount = 1;  // 0..1 of the picture shown when Filled
  bool invert = false;   // fill from the right (or the top) instead

 protected:
  struct Border {
    int left = 0, bottom = 0, right = 0, top = 0;
  };
  // Draws `source` of `image` over the widget in the current type.
  void FillPicture(DrawContext& ctx, const std::shared_ptr<const Image>& image, Rect source, Border border);
};

}  // namespace engine
