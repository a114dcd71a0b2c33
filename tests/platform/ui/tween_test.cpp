/*
 * Checks that tweens carry alpha, position, scale and colour between two values over time. SetUp
 * gives each test an object with a widget; the test starts a tween on it, advances time with
 * RunSeconds and reads the value back from the widget or the transform. The alpha tweens run from
 * 0 to 1 in one second, so elapsed seconds read directly as the expected alpha.
 */
#include <gtest/gtest.h>

#include "platform/ui/tweens.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class TweenTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object_ = testing::MakeObject(scene(), "Faded");
    widget_ = testing::AddWidget(object_, 10, 10);
  }
  TweenAlpha* Alpha(UITweener::Style style, float delay = 0) {
    auto* t = object_->AddComponent<TweenAlpha>();
    t->from = 0;
    t->to = 1;
    t->duration = 1;
    t->delay = delay;
    t->style = style;
    return t;
  }
  SceneObject* object_ = nullptr;
  UIWidget* widget_ = nullptr;
};

TEST_F(TweenTest, OnceRunsItsDurationThenFinishesOnce) {
  TweenAlpha* t = Alpha(UITweener::Style::kOnce);
  int finished = 0;
  t->AddOnFinished([&] { ++finished; });
  RunSeconds(0.5);
  EXPECT_NEAR(widget_->alpha(), 0.5, 1e-3);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(widget_->alpha(), 1);
  EXPECT_FALSE(t->enabled());
  EXPECT_EQ(finished, 1);
  RunSeconds(1);
  EXPECT_EQ(finished, 1);

  // Played back, it runs from the end to the start.
  t->PlayReverse();
  // The reverse run starts from 1, so a quarter of a second leaves 1 - 0.25 = 0.75.
  RunSeconds(0.25);
  EXPECT_NEAR(widget_->alpha(), 0.75, 1e-3);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(widget_->alpha(), 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, DelayLoopAndPingPong) {
  TweenAlpha* t = Alpha(UITweener::Style::kLoop, 0.5F);
  RunSeconds(0.45);
  EXPECT_FLOAT_EQ(widget_->alpha(), 1);  // untouched during the delay
  RunSeconds(0.3);
  // 0.45 + 0.3 = 0.75 seconds have passed; less the 0.5 of delay, the fade is 0.25 in.
  EXPECT_NEAR(widget_->alpha(), 0.25, 1e-3);
  RunSeconds(1);
  EXPECT_NEAR(widget_->alpha(), 0.25, 1e-3);  // one full loop later
  EXPECT_TRUE(t->enabled());
  // Removed at once, so that the loop does not go on writing the alpha that the next tween drives.
  DestroyImmediate(t);

  Alpha(UITweener::Style::kPingPong);
  RunSeconds(1.25);
  // One second up and a quarter of a second down: 1 - 0.25.
  EXPECT_NEAR(widget_->alpha(), 0.75, 1e-3);  // on its way back
  RunSeconds(1);
  // After 2.25 seconds a whole round trip of 2 is done, leaving 0.25 on the way up.
  EXPECT_NEAR(widget_->alpha(), 0.25, 1e-3);  // and forward again
}

TEST_F(TweenTest, BeginStartsFromThePresentValue) {
  object_->transform().localPosition = {10, 0, 0};
  TweenPosition::Begin(*object_, 0.5F, {30, 40, 0});
  RunSeconds(0.25);
  // Half of the 0.5 seconds: x is midway from 10 to 30 and y midway from 0 to 40, so both are 20.
  EXPECT_NEAR(object_->transform().localPosition.x, 20, 1e-3);
  EXPECT_NEAR(object_->transform().localPosition.y, 20, 1e-3);
  TweenScale::Begin(*object_, 0, {2, 2, 2});  // no duration: lands at once
  EXPECT_EQ(object_->transform().localScale, (Vec3{2, 2, 2}));
  widget_->color = Color::White();
  TweenColor::Begin(*object_, 1, Color::Black());
  RunSeconds(0.5);
  EXPECT_NEAR(widget_->color.r, 0.5, 1e-3);
  EXPECT_FLOAT_EQ(widget_->color.a, 1);
}

}  // namespace
}  // namespace engine
