/*
 * Covers components that arrange or change other widgets: grid, table, progress bar, toggle group
 * and text input. The grid and table tests build children, trigger a reposition and compare local
 * positions, with lower rows at more negative y. The input test drives a field by posting pointer,
 * text and key events and then running frames to have them handled, so the order of posts and
 * frames is part of what it checks.
 */
#include <gtest/gtest.h>

#include "platform/app/input.h"
#include "platform/ui/grid.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

using testing::AddWidget;
using testing::MakeObject;
using testing::Screen;

class LayoutTest : public testing::EngineTest {};

TEST_F(LayoutTest, GridFillsLinesAndSkipsInactiveChildren) {
  SceneObject* g = MakeObject(scene(), "Grid");
  auto* grid = g->AddComponent<UIGrid>();
  grid->cellWidth = 100;
  grid->cellHeight = 50;
  grid->maxPerLine = 2;
  std::vector<SceneObject*> cells;
  for (const char* name : {"e", "d", "c", "b", "a"})
    cells.push_back(MakeObject(scene(), name, &g->transform()));
  // Leaving d out lets c, b and a each move up a slot; if it still counted, c would stand at (0,
  // -50).
  cells[1]->SetActive(false);
  Frames(1);  // lays out when it starts
  // Indexes follow creation order, so pos(4) is a, whichever slot it gets.
  const auto pos = [&](int i) { return cells[static_cast<std::size_t>(i)]->transform().localPosition.xy(); };
  EXPECT_EQ(pos(0), (Vec2{0, 0}));
  EXPECT_EQ(pos(2), (Vec2{100, 0}));
  EXPECT_EQ(pos(3), (Vec2{0, -50}));
  EXPECT_EQ(pos(4), (Vec2{100, -50}));

  grid->arrangement = UIGrid::Arrangement::kVertical;
  grid->sorting = UIGrid::Sorting::kAlphabetic;
  grid->pivot = UIWidget::Pivot::kCenter;
  // Requests a layout on the next frame, which clears the flag. Two columns 100 apart and two rows
  // 50 apart are centred, so x is -50 or 50 and y is 25 or -25.
  grid->repositionNow = true;
  Frames(1);
  // a, b, c, e top to bottom in columns of two, the block centred on the grid.
  EXPECT_EQ(pos(4), (Vec2{-50, 25}));
  EXPECT_EQ(pos(3), (Vec2{-50, -25}));
  EXPECT_EQ(pos(2), (Vec2{50, 25}));
  EXPECT_EQ(pos(0), (Vec2{50, -25}));
  EXPECT_FALSE(grid->repositionNow);
}

TEST_F(LayoutTest, TableSizesCellsByTheirWidgets) {
  SceneObject* t = MakeObject(scene(), "Table");
  auto* table = t->AddComponent<UITable>();
  table->columns = 2;
  table->padding = {5, 5};
  const int sizes[][2] = {{100, 40}, {50, 80}, {30, 30}};
  std::vector<SceneObject*> cells;
  for (const auto& s : sizes) {
    cells.push_back(MakeObject(scene(), "Cell", &t->transform()));
    // With a centre pivot the local position is the cell's middle, not its corner: the third cell
    // starts at (5, -95) and is 30 square, giving (20, -110).
    AddWidget(cells.back(), s[0], s[1])->pivot = UIWidget::Pivot::kCenter;
  }
  // Padding counts on both sides, so the first column is 100 + 5 + 5 wide and the first row 80 + 5
  // + 5 high.
  table->Reposition();
  // Cell tops-left at (5, -5), (115, -5) and (5, -95): columns 110 wide, the first row 90 high.
  EXPECT_EQ(cells[0]->transform().localPosition.xy(), (Vec2{55, -25}));
  EXPECT_EQ(cells[1]->transform().localPosition.xy(), (Vec2{140, -45}));
  EXPECT_EQ(cells[2]->transform().localPosition.xy(), (Vec2{20, -110}));
}

TEST_F(LayoutTest, ProgressBarAndToggleGroup) {
  SceneObject* bar = MakeObject(scene(), "Bar");
  auto* fill = AddWidget<UISprite>(MakeObject(scene(), "Fill", &bar->transform()), 300, 20);
  fill->type = UIBasicSprite::Type::kFilled;
  auto* plain = AddWidget(MakeObject(scene(), "Plain", &bar->transform()), 300, 20);
  auto* p1 = bar->AddComponent<UIProgressBar>();
  p1->foregroundWidget = fill;
  auto* p2 = bar->AddComponent<UIProgressBar>();
  p2->foregroundWidget = plain;
  int changes = 0;
  p1->onChange.push_back(Handler{"count", [&] { ++changes; }});
  p1->SetValue(0.25F);
  p2->SetValue(0.5F);
  // Values above 1 are held at full. The width goes back from 150 to 300, so the bar must scale
  // from the original width and not from the current one.
  p2->SetValue(2);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.25F);
  EXPECT_EQ(plain->width, 300);
  p2->SetValue(0.5F);
  EXPECT_EQ(plain->width, 150);
  // Setting the value it already has does not notify, so the count stays at 1.
  p1->SetValue(0.25F);
  EXPECT_EQ(changes, 1);

  std::vector<UIToggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = MakeObject(scene(), "Option");
    auto* t = o->AddComponent<UIToggle>();
    t->group = 7;
    t->activeSprite = AddWidget(MakeObject(scene(), "Check", &o->transform()), 10, 10);
    toggles.push_back(t);
  }
  toggles[0]->Set(true);
  // Switching on the third option turns off the first, as both carry group 7.
  toggles[2]->OnClick();
  EXPECT_FALSE(toggles[0]->value());
  EXPECT_TRUE(toggles[2]->value());
  EXPECT_EQ(UIToggle::GetActiveToggle(7), toggles[2]);
  toggles[2]->OnClick();  // a radio option stays on when tapped again
  EXPECT_TRUE(toggles[2]->value());
  EXPECT_FALSE(toggles[0]->activeSprite->gameObject().activeSelf());
  EXPECT_TRUE(toggles[2]->activeSprite->gameObject().activeSelf());
}

TEST_F(LayoutTest, InputTakesTypedTextUpToItsLimit) {
  testing::MakeCamera(scene());
  SceneObject* o = MakeObject(scene(), "Name");
  AddWidget(o, 300, 60);
  o->AddComponent<BoxCollider>();
  auto* label = AddWidget<UILabel>(MakeObject(scene(), "Text", &o->transform()), 300, 60);
  auto* input = o->AddComponent<UIInput>();
  input->label = label;
  input->characterLimit = 4;
  input->defaultText = "Your name";
  int submits = 0;
  input->onSubmit.push_back(Handler{"count", [&] { ++submits; }});
  Frames(1);
  EXPECT_EQ(label->text(), "Your name");

  Input::PostText("é[b]xyz");  // typed before selection: ignored
  Input::PostPointerDown(Screen(0, 0));
  Frames(1);
  Input::PostPointerUp(Screen(0, 0));
  Frames(1);
  ASSERT_TRUE(input->isSelected());
  Input::PostText("é[b]xyz");
  Frames(1);
  EXPECT_EQ(input->value(), "é[b]");  // four characters, five bytes
  EXPECT_EQ(label->text(), "é[b]|");
  EXPECT_FALSE(label->supportEncoding);  // the brackets show as typed
  Input::PostKey(Key::kBackspace);
  // Different keys posted together are both handled in the one frame: the last character goes and
  // the submit fires.
  Input::PostKey(Key::kReturn);
  Frames(1);
  EXPECT_EQ(input->value(), "é[b");
  EXPECT_EQ(submits, 1);
  Input::PostKey(Key::kBackspace);
  Input::PostKey(Key::kBackspace);
  Input::PostKey(Key::kBackspace);
  // Three presses of the same key posted together count as one, so é[b loses only its b and the
  // two extra frames remove nothing.
  Frames(3);
  EXPECT_EQ(input->value(), "é[");  // one key press per frame

  Input::PostPointerDown(Screen(300, 500));  // a tap elsewhere ends the entry
  Frames(1);
  EXPECT_FALSE(input->isSelected());
  EXPECT_EQ(label->text(), "é[");
}

}  // namespace
}  // namespace engine
