/*
 * Checks pooled screen items: toasts that show a text and go back to the pool when their animation
 * ends, and the effect shown at a touch. The fixture builds the root first, ties the pools to its
 * tag and creates a pool with one toast. Tests take items out, let time pass, and use the idle
 * count to see whether they came back.
 */
#include "client/core/ui_toast.h"

#include <gtest/gtest.h>

#include "client/core/initialization.h"
#include "client/core/pool_manager.h"
#include "client/core/ui_touch_effect.h"
#include "platform/app/device.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

class UIToastTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ui_root = MakeUIRoot();
    pools().Initialization(kTAG::UIRoot);
    pools().Create<UIToast>(Initialization::kTOAST, 1);
  }
  PoolManager& pools() { return PoolManager::Instance(); }
  engine::Transform* ui_root = nullptr;
};

TEST_F(UIToastTest, SeveralToastsShowAtOnceAndEachReturnsWhenItsAnimationEnds) {
  std::vector<UIToast*> toasts;
  for (const char* text : {"one", "two", "three"}) {
    // The pool starts with one toast, so the second and third pops make it grow; all three are
    // idle at the end.
    UIToast* toast = pools().Pop<UIToast>();
    ASSERT_NE(toast, nullptr);
    toast->Show(text, 0);
    toasts.push_back(toast);
  }
  EXPECT_EQ(toasts[2]->Text(), "three");
  for (auto* t : toasts) EXPECT_TRUE(t->IsRootShown());
  EXPECT_EQ(pools().IdleCount<UIToast>(), 0U);
  RunSeconds(2.2);
  EXPECT_EQ(pools().IdleCount<UIToast>(), 3U);
  for (auto* t : toasts) EXPECT_FALSE(t->gameObject().activeSelf());
}

TEST_F(UIToastTest, ADelayedToastShowsItsTextAfterTheDelay) {
  UIToast* toast = pools().Pop<UIToast>();
  ASSERT_NE(toast, nullptr);
  toast->Show("later", 0.5F);
  // The toast object is active during the delay, and only its inner root stays hidden until the
  // text is due.
  EXPECT_TRUE(toast->gameObject().activeSelf());
  EXPECT_FALSE(toast->IsRootShown());
  RunSeconds(0.4);
  EXPECT_FALSE(toast->IsRootShown());
  RunSeconds(0.2);
  EXPECT_TRUE(toast->IsRootShown());
  // The animation starts when the delay is over, not at the call to Show(), so the toast needs
  // this further time before it returns.
  RunSeconds(2.1);
  EXPECT_EQ(pools().IdleCount<UIToast>(), 1U);
}

TEST_F(UIToastTest, ATouchShowsThePooledEffectAtTheTouchPoint) {
  // A 1080 by 1920 screen over a 720 by 1280 layout gives a scale of 1.5 on both axes, which the
  // expected position relies on.
  engine::Device::info().screenWidth = 1080;
  engine::Device::info().screenHeight = 1920;
  gm().SetDefaultScreenSize(720, 1280);
  pools().Create<UITouchEffect>(Initialization::kTOUCH_EFFECT, 1);
  gm().OnParticleEventOnTouch<UITouchEffect>();
  engine::Input::PostPointerDown({840, 1260});
  engine::Input::PostPointerUp({840, 1260});
  Frames(1);
  auto effects = scene().FindObjectsOfType<UITouchEffect>(true);
  ASSERT_EQ(effects.size(), 1U);
  EXPECT_TRUE(effects[0]->gameObject().activeSelf());
  EXPECT_EQ(effects[0]->transform().parent(), ui_root);
  EXPECT_EQ(effects[0]->transform().localPosition, (engine::Vec3{200, 200, 0}));  // (840-540)/1.5, (1260-960)/1.5
  RunSeconds(0.5);
  EXPECT_EQ(pools().IdleCount<UITouchEffect>(), 1U);
  gm().Notify(GameManager::kNOTIFY::PauseParticleEventOnTouch);
  engine::Input::PostPointerUp({840, 1260});
  Frames(1);
  // If a touch still showed an effect while paused, it would be taken from the pool and the idle
  // count would drop to 0.
  EXPECT_EQ(pools().IdleCount<UITouchEffect>(), 1U);
}

}  // namespace
}  // namespace Vantor
