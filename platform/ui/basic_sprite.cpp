/*
 * Turns one picture into the quads that cover a widget's local rectangle, working from the fields
 * that Describe binds to template names. FillPicture picks one of three paths: a cut quad for
 * Filled, one stretched quad, or up to nine quads for Sliced. Nothing is cached, so a changed
 * field shows at the next call.
 */
#include "platform/ui/basic_sprite.h"

#include <algorithm>

#include "platform/ui/draw_context.h"
#include "platform/ui/enum_field.h"

namespace engine {

void UIBasicSprite::Describe(ComponentType<UIBasicSprite>& t) {
  t.Inherit<UIWidget>();
  EnumField(t, "type", &UIBasicSprite::type, {"Simple", "Sliced", "Filled"});
  EnumField(t, "fillDirection", &UIBasicSprite::fillDirection, {"Horizontal", "Vertical"});
  t.Field("fillAmount", &UIBasicSprite::fillAmount);
  t.Field("invert", &UIBasicSprite::invert);
}

void UIBasicSprite::FillPicture(DrawContext& ctx, const std::shared_ptr<const Image>& image, Rect src,
                                Border b) {
  const Rect r = localRect();
  if (type == Type::kFilled) {
    const float f = std::clamp(fillAmount, 0.0F, 1.0F);
    // An amount of 0 or less draws nothing, and above 1 counts as 1.
    if (f <= 0) return;
    Rect dst = r;
    Rect s = src;
    if (fillDirection == FillDirection::kHorizontal) {
      // Picture and widget are cut by the same fraction, so the image is cropped, not squeezed: at
      // 0.25 a 100 wide widget draws 25, starting at x + 75 when inverted.
      dst.width = r.width * f;
      s.width = src.width * f;
      if (invert) {
        dst.x = r.x + r.width - dst.width;
        s.x = src.x + src.width - s.width;
      }
    } else {
      dst.height = r.height * f;
      s.height = src.height * f;
      // Picture rows run downwards, the widget's upwards: the bottom of the picture fills first.
      if (invert) {
        dst.y = r.y + r.height - dst.height;
      } else {
        s.y = src.y + src.height - s.height;
      }
    }
    ctx.Quad(image, s, dst, color);
    return;
  }
  if (type == Type::kSimple || (b.left | b.bottom | b.right | b.top) == 0) {
    ctx.Quad(image, src, r, color);
    return;
  }
  // Sliced: borders keep their pixel size unless the widget is too small for them.
  auto l = static_cast<float>(b.left);
  auto rt = static_cast<float>(b.right);
  auto bt = static_cast<float>(b.bottom);
  auto tp = static_cast<float>(b.top);
  // Borders shrink only when they don't fit: 8 + 8 on a 12 wide widget gives 0.75, so 6 each and
  // no middle.
  const float kx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1.0F;
  const float ky = bt + tp > r.height && bt + tp > 0 ? r.height / (bt + tp) : 1.0F;
  const float xs[4] = {r.x, r.x + l * kx, r.x + r.width - rt * kx, r.x + r.width};
  const float ys[4] = {r.y, r.y + bt * ky, r.y + r.height - tp * ky, r.y + r.height};
  // Source columns left to right, rows top to bottom (so row 0 is the widget's top).
  const float sx[4] = {src.x, src.x + l, src.x + src.width - rt, src.x + src.width};
  const float sy[4] = {src.y, src.y + tp, src.y + src.height - bt, src.y + src.height};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // `ys` runs upwards while rows run downwards, so row 0 takes the band from ys[2] to ys[3].
      const Rect dst{xs[col], ys[2 - row], xs[col + 1] - xs[col], ys[3 - row] - ys[2 - row]};
      const Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      if (s.width <= 0 || s.height <= 0) continue;
      ctx.Quad(image, s, dst, color);
    }
  }
}

}  // namespace engine
