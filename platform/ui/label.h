#pragma once
// UILabel: text in the shipped font, with colour and style tags (see markup.h), wrapped at the
// widget's width. `overflow` says how the box and the text meet:
//   ShrinkContent  wrap at the width; the font shrinks until the text fits the height
//   ClampContent   wrap at the width; lines beyond the height are dropped
//   ResizeFreely   no wrapping; the widget takes the text's size
//   ResizeHeight   wrap at the width; the widget's height follows the text
// The text is laid out again only when something that shapes it changes.

#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/widget.h"

namespace engine {

class UILabel : public UIWidget {
 public:
  enum class Overflow { kShrinkContent, kClampContent, kResizeFreely, kResizeHeight };
  enum class Effect { kNone, kShadow, kOutline };
  enum class Alignment { kAutomatic, kLeft, kCenter, kRight };  // automatic: from the pivot

  static void Describe(ComponentType<UILabel>& t);

  [[nodiscard]] const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int fontSize = 24;
  Overflow overflow = Overflow::kResizeHeight;
  Alignment alignment = Alignment::kAutomatic;
  int spacingY = 0;
  int maxLineCount = 0;         // 0: any number of lines
  bool supportEncoding = true;  // read tags; off for text typed by the player
  Effect effectStyle = Effect::kNone;
  Color effectColor = Color::Black();
  Font* font = nullptr;  // null: the shipped font

  // The size of the text as drawn, in UI units, and its lines (after any shrinking).
  [[nodiscard]] Vec2 printedSize();
  [[nodiscard]] const TextLayout& layout();
  [[nodiscard]] int lineCount() { return static_cast<int>(layout().lines.size()); }
  // The font size used after ShrinkContent.
  [[nodiscard]] int finalFontSize();
  // The text without its tags.
  [[nodiscard]] std::string processedText() const;

  void MakePixelPerfect() override;
  void Fill(DrawContext& ctx) override;

 private:
  // What the layout was made from besides the text, which is kept apart so that the check each
  // frame copies nothing.
  struct Key {
    int fontSize, width, height, spacingY, maxLines;
    Overflow overflow;
    Alignment alignment;
    Pivot pivot;
    bool encoding;
    Color color;
    Font* font;
    Effect effect;
    Color effectColor;
    bool operator==(const Key&) const = default;
  };
  [[nodiscard]] Key CurrentKey() const;
  void Refresh(bool for_drawing);
  void Relayout();
  void Rasterise();

  std::string text_;
  std::string laid_text_;
  Key key_{};
  bool laid_out_ = false;
  TextLayout layout_;
  int final_size_ = 0;
  std::shared_ptr<Image> raster_;
  bool raster_valid_ = false;
};

}  // namespace engine
