#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/app/input.h"
#include "platform/ui/button.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

using testing::AddWidget;
using testing::MakeObject;
using testing::Screen;

// A 200 x 200 window onto a column of rows 100 high; the first row's top meets the window's top.
class ScrollViewTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::MakeCamera(scene());
    list_ = MakeObject(scene(), "List");
    UIPanel* panel = testing::AddPanel(list_, 1);
    panel->clipping = UIPanel::Clipping::kClip;
    panel->clipSize = {200, 200};
    view_ = list_->AddComponent<UIScrollView>();
  }
  void Rows(int n, int first = 0) {
    for (int i = first; i < first + n; ++i) {
      SceneObject* row =
          MakeObject(scene(), "Row", &list_->transform(), {0, 50.0F - 100.0F * static_cast<float>(i), 0});
      AddWidget(row, 200, 100);
      row->AddComponent<BoxCollider>();
    }
  }
  // Presses at the centre, moves by `dy` in `steps` frames, releases.
  void Drag(float dy, int steps) {
    Input::PostPointerDown(Screen(0, 0));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Input::PostPointerMove(Screen(0, dy * static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    Input::PostPointerUp(Screen(0, dy));
    Frames(1);
  }
  float y() const { return list_->transform().localPosition.y; }

  SceneObject* list_ = nullptr;
  UIScrollView* view_ = nullptr;
};

TEST_F(ScrollViewTest, FollowsTheDragAndKeepsTheWindowStill) {
  Rows(10);
  Input::PostPointerDown(Screen(0, 0));
  Frames(1);
  Input::PostPointerMove(Screen(30, 110));  // sideways motion is ignored by a vertical view
  Frames(1);
  EXPECT_EQ(list_->transform().localPosition.x, 0);
  EXPECT_NEAR(y(), 110, 0.01);  // the whole move once past the threshold
  EXPECT_NEAR(list_->GetComponent<UIPanel>()->clipOffset.y, -110, 0.01);
  EXPECT_TRUE(view_->isDragging());
  Input::PostPointerUp(Screen(30, 110));
  Frames(1);
  EXPECT_FALSE(view_->isDragging());
}

TEST_F(ScrollViewTest, SpringsBackPastEitherEnd) {
  Rows(10);      // 1000 high in a 200 window: it travels from 0 to 800
  Drag(-80, 4);  // pulling the first row down leaves a gap at the top
  EXPECT_LT(y(), -5);
  RunSeconds(2);
  EXPECT_NEAR(y(), 0, 0.01);

  Drag(600, 2);  // a fling: momentum runs on past the end, then the spring brings it back
  RunSeconds(0.1);
  const float after_release = y();
  EXPECT_GT(after_release, 600);
  RunSeconds(3);
  EXPECT_NEAR(y(), 800, 0.01);
  EXPECT_EQ(view_->velocity(), (Vec2{0, 0}));
  EXPECT_EQ(view_->ConstrainOffset(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, ShortContentRestsAtTheTopAndResetReturnsThere) {
  Rows(1);
  Drag(150, 3);
  RunSeconds(2);
  EXPECT_NEAR(y(), 0, 0.01);
  view_->disableDragIfFits = true;
  const float rest = y();
  Drag(150, 3);
  EXPECT_EQ(y(), rest);

  Rows(9, 1);
  view_->MoveRelative({0, 345});
  view_->ResetPosition();
  EXPECT_NEAR(y(), 0, 0.01);
  view_->SetDragAmount(0, 1);
  EXPECT_NEAR(y(), 800, 0.01);
}

TEST_F(ScrollViewTest, ADragClicksNothingButATapDoes) {
  Rows(10);
  auto* button = list_->transform().GetChild(1)->gameObject().AddComponent<UIButton>();
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  Input::PostPointerDown(Screen(0, -50));
  Frames(1);
  Input::PostPointerMove(Screen(0, -20));
  Frames(1);
  Input::PostPointerMove(Screen(0, -50));  // back over the button, but it was a drag
  Frames(1);
  Input::PostPointerUp(Screen(0, -50));
  Frames(1);
  EXPECT_EQ(clicks, 0);
  RunSeconds(2);
  Input::PostPointerDown(Screen(0, -50));
  Frames(1);
  Input::PostPointerUp(Screen(0, -50));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
