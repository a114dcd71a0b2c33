/*
 * Checks the parser that splits label text into styled runs, along with StripMarkup, which has to
 * agree with it on what is a tag, and TagLength. Each test feeds literals and compares the results
 * in order; no scene or fixture is needed.
 */
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kBase{0.5F, 0.5F, 0.5F, 1};

TEST(Markup, ColourTagsPushAndPop) {
  const auto runs = ParseMarkup("a[FF0000]b[00FF0080]c[-]d[-]e[-]f", kBase);
  // Red is pushed, then half-transparent green; the first [-] returns to red and the second to the
  // base. The runs e and f look alike but stay separate, as the extra [-] still splits them.
  ASSERT_EQ(runs.size(), 6U);
  const std::string texts[] = {"a", "b", "c", "d", "e", "f"};
  const Color colors[] = {kBase, {1, 0, 0, 1}, Color::FromRgba8(0, 255, 0, 128), {1, 0, 0, 1}, kBase, kBase};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, texts[i]) << i;
    EXPECT_EQ(runs[i].style.color, colors[i]) << i;  // an extra [-] stays at the base colour
  }
}

TEST(Markup, StylesOpenAndClose) {
  const auto runs = ParseMarkup("[b]B[i]BI[/b]I[/i]N[u]U[/u][s]S", kBase);
  ASSERT_EQ(runs.size(), 6U);
  EXPECT_TRUE(runs[0].style.bold && !runs[0].style.italic);
  EXPECT_TRUE(runs[1].style.bold && runs[1].style.italic);
  // [/b] closes bold while the later [i] stays open, so styles behave as separate flags and not as
  // a stack.
  EXPECT_TRUE(!runs[2].style.bold && runs[2].style.italic);
  EXPECT_TRUE(!runs[3].style.bold && !runs[3].style.italic);
  EXPECT_TRUE(runs[4].style.underline);
  EXPECT_TRUE(runs[5].style.strike && !runs[5].style.underline);
}

TEST(Markup, BracketsThatAreNoTagStayText) {
  struct Case {
    const char* in;
    const char* plain;
  };
  for (const Case& c :
       {Case{"[hello]", "[hello]"}, Case{"[12345]x", "[12345]x"}, Case{"[GG0000]", "[GG0000]"},
        Case{"a[", "a["}, Case{"[FF0000", "[FF0000"}, Case{"[x][b]y", "[x]y"}}) {
    EXPECT_EQ(StripMarkup(c.in), c.plain) << c.in;
    std::string joined;
    for (const auto& r : ParseMarkup(c.in, kBase)) joined += r.text;
    EXPECT_EQ(joined, c.plain) << c.in;
  }
}

TEST(Markup, LineBreaksAndEncodingOff) {
  const auto runs = ParseMarkup("one\\ntwo\nthree", kBase);
  // Each break is a run of its own, whether written as a real newline or as a backslash and n.
  ASSERT_EQ(runs.size(), 5U);
  EXPECT_TRUE(runs[1].lineBreak);
  EXPECT_TRUE(runs[3].lineBreak);
  EXPECT_EQ(runs[4].text, "three");

  const auto raw = ParseMarkup("[FF0000]red[-]", kBase, false);
  ASSERT_EQ(raw.size(), 1U);
  EXPECT_EQ(raw[0].text, "[FF0000]red[-]");
  EXPECT_EQ(raw[0].style.color, kBase);
  EXPECT_EQ(TagLength("[2C2F50]x", 0), 8U);
  EXPECT_EQ(TagLength("[-]", 0), 3U);
  EXPECT_EQ(TagLength("[zz]", 0), 0U);
}

}  // namespace
}  // namespace engine
