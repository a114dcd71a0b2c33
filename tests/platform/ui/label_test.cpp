/*
 * Checks how labels measure, wrap, clamp, shrink and align text. Label creates a widget in the
 * scene at font size 24, and the tests read the resulting layout, size or line count, comparing
 * with direct font measurements where exact widths depend on the font. Several tests change text,
 * width, height or pivot afterwards and read again, relying on the layout following those changes.
 */
#include "platform/ui/label.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class LabelTest : public testing::EngineTest {
 protected:
  UILabel* Label(const std::string& text, int width,
                 UILabel::Overflow overflow = UILabel::Overflow::kResizeHeight) {
    auto* l = testing::AddWidget<UILabel>(testing::MakeObject(scene(), "Label"), width, 100);
    l->fontSize = 24;
    l->overflow = overflow;
    l->SetText(text);
    return l;
  }
  // Needs a default font to exist, which ShippedFontMeasuresText asserts.
  Font& font() { return *Font::Default(); }
};

TEST_F(LabelTest, ShippedFontMeasuresText) {
  ASSERT_NE(Font::Default(), nullptr);
  const int w = font().Measure("Hello", 24, {});
  EXPECT_GT(w, 40);
  EXPECT_LT(w, 90);
  EXPECT_GT(font().Measure("Hello", 24, {.color = Color::White(), .bold = true}), w);
  EXPECT_EQ(font().Measure("", 24, {}), 0);
  EXPECT_GT(font().LineHeight(24), 24);
}

TEST_F(LabelTest, TagsTakeNoRoom) {
  UILabel* plain = Label("Detective Noa", 0, UILabel::Overflow::kResizeFreely);
  UILabel* tagged = Label("[2C2F50]Detective[-] [i]Noa[/i]", 0, UILabel::Overflow::kResizeFreely);
  const Vec2 a = plain->printedSize();
  const Vec2 b = tagged->printedSize();
  EXPECT_NEAR(a.x, b.x, 3);  // italics measure a touch differently, tags not at all
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(tagged->processedText(), "Detective Noa");
  // Resizing freely makes the widget the text's size.
  EXPECT_EQ(plain->width, static_cast<int>(a.x));
  EXPECT_EQ(plain->height, static_cast<int>(a.y));
}

TEST_F(LabelTest, WrapsAtWordsWithinTheWidth) {
  UILabel* l = Label("the quick brown fox jumps over the lazy dog", 200);
  const TextLayout& t = l->layout();
  ASSERT_GT(t.lines.size(), 1U);
  std::string rebuilt;
  for (const auto& line : t.lines) {
    EXPECT_LE(line.width, 200);
    std::string s;
    for (const auto& seg : line.segments) s += seg.text;
    EXPECT_NE(s.front(), ' ');
    EXPECT_NE(s.back(), ' ');
    // Lines are rejoined with one space, so the match below shows that wrapping drops only the
    // space at each break.
    rebuilt += (rebuilt.empty() ? "" : " ") + s;
  }
  EXPECT_EQ(rebuilt, "the quick brown fox jumps over the lazy dog");
  // Greedy: the first word of each next line would not have fitted on the line before.
  for (std::size_t i = 0; i + 1 < t.lines.size(); ++i) {
    std::string next = t.lines[i + 1].segments.front().text;
    // For a one-word line find returns npos and substr keeps the whole string.
    next = next.substr(0, next.find(' '));
    EXPECT_GT(t.lines[i].width + font().Measure(" " + next, 24, {}), 200);
  }
  EXPECT_EQ(l->height, static_cast<int>(t.lines.size()) * t.lineHeight);
  EXPECT_EQ(l->lineCount(), static_cast<int>(t.lines.size()));
}

TEST_F(LabelTest, LongWordsBreakBetweenCharactersAndBreaksCount) {
  UILabel* l = Label("Supercalifragilistic", 80);
  ASSERT_GT(l->lineCount(), 2);
  for (const auto& line : l->layout().lines) EXPECT_LE(line.width, 80);
  // The first break is a backslash followed by n, the other two are real newlines, giving one,
  // two, an empty line and four.
  UILabel* breaks = Label("one\\ntwo\n\nfour", 500);
  EXPECT_EQ(breaks->lineCount(), 4);
  UILabel* empty = Label("", 500);
  EXPECT_EQ(empty->printedSize(), (Vec2{0, 0}));
}

TEST_F(LabelTest, ClampDropsLinesAndShrinkFits) {
  const std::string text = "one two three four five six seven eight nine ten eleven twelve";
  UILabel* clamp = Label(text, 120, UILabel::Overflow::kClampContent);
  clamp->height = font().LineHeight(24) * 2;
  EXPECT_EQ(clamp->lineCount(), 2);
  EXPECT_TRUE(clamp->layout().truncated);

  UILabel* shrink = Label(text, 120, UILabel::Overflow::kShrinkContent);
  shrink->height = 60;
  EXPECT_LT(shrink->finalFontSize(), 24);
  EXPECT_LE(shrink->printedSize().y, 60);
  EXPECT_LE(shrink->printedSize().x, 120);
  EXPECT_EQ(shrink->height, 60);  // the box stays, the text shrinks
}

TEST_F(LabelTest, ChangesReflowAndAlignmentFollowsThePivot) {
  UILabel* l = Label("short", 300);
  EXPECT_EQ(l->lineCount(), 1);
  l->SetText("a much longer text that cannot fit in one line of this label");
  EXPECT_GT(l->lineCount(), 1);
  // Plain assignment with no refresh call; lineCount has to pick up the new width by itself.
  l->width = 2000;
  EXPECT_EQ(l->lineCount(), 1);

  l->SetText("mid");
  l->width = 300;
  l->pivot = UIWidget::Pivot::kCenter;
  // A reference into the current layout, so it is read before the pivot changes again; the
  // right-aligned check fetches the layout anew. For text 40 wide, x would be 130 when centred and
  // 260 when right-aligned.
  const auto& seg = l->layout().lines.at(0).segments.at(0);
  EXPECT_NEAR(seg.x, (300 - seg.width) / 2, 1);
  l->pivot = UIWidget::Pivot::kRight;
  EXPECT_EQ(l->layout().lines.at(0).segments.at(0).x, 300 - l->layout().lines[0].width);
}

}  // namespace
}  // namespace engine
