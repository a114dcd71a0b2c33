/*
 * Turns tagged text into placed lines, the lines into a picture, and the picture into one quad.
 * The public fields can change at any time without notice, so the size queries and Fill first call
 * Refresh, which compares the text and a key of the other inputs with those of the last layout. A
 * difference runs Relayout, which also marks the picture as stale. The picture is redrawn only
 * when Fill needs it, so asking for a size never pays for drawing glyphs.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/templates/register.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/markup.h"

namespace engine {
namespace {
constexpr int kPadLeft = 2;  // room for glyphs that reach left of their origin (italics)
}  // namespace

void UILabel::Describe(ComponentType<UILabel>& t) {
  t.Inherit<UIWidget>();
  t.Custom("text", [](UILabel& l, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_string()) return ctx.Error(where, "expected a text");
    // Only stored here; the next Refresh sees that it differs from laid_text_ and lays it out.
    l.text_ = v.get<std::string>();
  });
  t.Field("fontSize", &UILabel::fontSize);
  t.Field("spacingY", &UILabel::spacingY);
  t.Field("maxLineCount", &UILabel::maxLineCount);
  t.Field("supportEncoding", &UILabel::supportEncoding);
  t.Field("effectColor", &UILabel::effectColor);
  EnumField(t, "overflow", &UILabel::overflow,
            {"ShrinkContent", "ClampContent", "ResizeFreely", "ResizeHeight"});
  EnumField(t, "alignment", &UILabel::alignment, {"Automatic", "Left", "Center", "Right"});
  EnumField(t, "effectStyle", &UILabel::effectStyle, {"None", "Shadow", "Outline"});
}

UILabel::Key UILabel::CurrentKey() const {
  // Alpha is forced to 1 so that fading a label does not change the key. Fill applies the real
  // alpha to the finished picture, and a fade costs no new layout or drawing.
  Color rgb = color;
  rgb.a = 1;
  return {fontSize, width,           height, spacingY, maxLineCount, overflow,   alignment,
          pivot,    supportEncoding, rgb,    font,     effectStyle,  effectColor};
}

void UILabel::Refresh(bool for_drawing) {
  if (!laid_out_ || text_ != laid_text_ || !(CurrentKey() == key_)) Relayout();
  // Size queries pass false and leave a stale picture for the next Fill.
  if (for_drawing && !raster_valid_) Rasterise();
}

void UILabel::Relayout() {
  laid_out_ = true;
  raster_valid_ = false;
  Font* f = font != nullptr ? font : Font::Default();
  layout_ = {};
  final_size_ = fontSize;
  if (f != nullptr) {
    TextLayoutOptions o;
    o.fontSize = std::max(fontSize, 1);
    // A maxWidth of 0 means no wrapping, so a widget with no width is raised to 1 to keep it
    // wrapping.
    o.maxWidth = overflow == Overflow::kResizeFreely ? 0 : std::max(width, 1);
    o.maxLines = maxLineCount;
    o.spacingY = spacingY;
    Alignment a = alignment;
    // The pivot's column picks the side: pivot 5 gives 5 % 3 = 2, plus 1 is 3, which is kRight.
    // This relies on pivots being numbered in rows of three and on the order of Alignment.
    if (a == Alignment::kAutomatic) a = static_cast<Alignment>(static_cast<int>(pivot) % 3 + 1);
    o.alignment = a == Alignment::kCenter  ? TextAlignment::kCenter
                  : a == Alignment::kRight ? TextAlignment::kRight
                                           : TextAlignment::kLeft;
    Color base = color;
    base.a = 1;
    const auto runs = ParseMarkup(text_, base, supportEncoding);
    if (overflow == Overflow::kClampContent) {
      const int line = f->LineHeight(o.fontSize) + spacingY;
      // The last line needs no spacing below it, hence the added spacingY. With height 100, line
      // height 24 and spacing 4, (100 + 4) / 28 gives 3 lines. At least one line is kept even in a
      // box too low for it.
      const int fit = std::max(1, (height + spacingY) / std::max(line, 1));
      // The stricter of the two limits wins; a maxLineCount of 0 sets no limit of its own.
      o.maxLines = o.maxLines > 0 ? std::min(o.maxLines, fit) : fit;
    }
    layout_ = LayoutText(*f, runs, o);
    if (overflow == Overflow::kShrinkContent) {
      // Smaller sizes until the text fits the box; 4 units is as small as text stays legible.
      while (o.fontSize > 4 && (layout_.height > height || layout_.width > width)) {
        // Each step lays the whole text out again, so a long text in a small box is costly: from
        // 24 down to 4 is 20 extra layouts. At 4 the loop ends even if the text still does not
        // fit.
        --o.fontSize;
        layout_ = LayoutText(*f, runs, o);
      }
    }
    final_size_ = o.fontSize;
    if (overflow == Overflow::kResizeFreely) {
      width = layout_.width;
      height = layout_.height;
    } else if (overflow == Overflow::kResizeHeight) {
      height = layout_.height;
    }
  }
  // Taken after the resize modes have written width and height. A key taken earlier would hold the
  // old size, differ at the next Refresh and cause one more layout.
  key_ = CurrentKey();
  laid_text_ = text_;
}

void UILabel::Rasterise() {
  Font* f = font != nullptr ? font : Font::Default();
  // Set before the early return, so an empty label is not tried again each frame; raster_ stays
  // null and Fill draws nothing.
  raster_valid_ = true;
  raster_.reset();
  if (f == nullptr || layout_.lines.empty() || layout_.width <= 0) return;
  // Room on the right grows with the font: size 24 gives 24 / 3 + 2 = 10 pixels.
  const int pad_right = final_size_ / 3 + 2;
  const int outline = effectStyle == Effect::kNone ? 0 : 1;
  const int box_w = overflow == Overflow::kResizeFreely ? layout_.width : std::max(width, layout_.width);
  // With a box 100 wide, a layout 30 high, font size 24 and an effect, the picture is 100 + 2 + 10
  // + 2 = 114 by 30 + 4 + 2 = 36.
  raster_ =
      std::make_shared<Image>(box_w + kPadLeft + pad_right + outline * 2, layout_.height + 4 + outline * 2);
  const auto draw_pass = [&](int dx, int dy, const Color* tint) {
    for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
      const int y = static_cast<int>(i) * layout_.lineHeight + outline + dy;
      for (const auto& seg : layout_.lines[i].segments) {
        TextStyle st = seg.style;
        // The effect replaces the segment's colour but multiplies its alpha, so half-transparent
        // text with a half-transparent effect gets a shadow of 0.25.
        if (tint != nullptr) st.color = {tint->r, tint->g, tint->b, tint->a * seg.style.color.a};
        f->Draw(*raster_, seg.x + kPadLeft + outline + dx, y, seg.text, final_size_, st);
      }
    }
  };
  // Effect passes come first so that the text itself, drawn last, covers them. An outline is four
  // copies, each moved by one pixel.
  if (effectStyle == Effect::kShadow) draw_pass(1, 1, &effectColor);
  if (effectStyle == Effect::kOutline) {
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) draw_pass(dx, dy, &effectColor);
  }
  draw_pass(0, 0, nullptr);
}

const TextLayout& UILabel::layout() {
  Refresh(false);
  return layout_;
}

Vec2 UILabel::printedSize() {
  Refresh(false);
  return {static_cast<float>(layout_.width), static_cast<float>(layout_.height)};
}

int UILabel::finalFontSize() {
  Refresh(false);
  return final_size_;
}

std::string UILabel::processedText() const { return supportEncoding ? StripMarkup(text_) : text_; }

void UILabel::MakePixelPerfect() {
  const Vec2 size = printedSize();
  if (overflow == Overflow::kResizeFreely) SetDimensions(static_cast<int>(size.x), static_cast<int>(size.y));
  if (overflow == Overflow::kResizeHeight) height = static_cast<int>(size.y);
}

void UILabel::Fill(DrawContext& ctx) {
  Refresh(true);
  if (!raster_) return;
  const Rect r = localRect();
  const int outline = effectStyle == Effect::kNone ? 0 : 1;
  // Vertical placement follows the pivot's row: top, middle or bottom of the box.
  const int row = static_cast<int>(pivot) / 3;
  // Negative when the text is taller than the box. The top row then overflows downwards, the
  // bottom row upwards and the middle row both ways.
  const float spare = r.height - static_cast<float>(layout_.height);
  // y grows upwards here. With a box 100 high and text 40 high, spare is 60, so a middle pivot
  // starts the text 30 below the top edge.
  const float top = r.y + r.height - (row == 0 ? 0.0F : row == 1 ? spare / 2 : spare);
  const auto w = static_cast<float>(raster_->width());
  const auto h = static_cast<float>(raster_->height());
  // Shifts the picture left and up by its own padding, so the text, not the picture's edge, lines
  // up with the box.
  const Rect local{r.x - static_cast<float>(kPadLeft + outline), top + static_cast<float>(outline) - h, w, h};
  // The tint is white because the colours are already in the picture; only the widget's alpha is
  // added.
  ctx.Quad(raster_, {0, 0, w, h}, local, {1, 1, 1, color.a});
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UILabel, "UILabel")
