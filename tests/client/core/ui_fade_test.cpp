/*
 * Checks that the fade layer darkens evenly over 1.5 seconds, then removes itself and runs the
 * callback given to Push exactly once.
 */
#include "client/core/ui_fade.h"

#include <gtest/gtest.h>

#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

using UIFadeTest = testing::ScreenTest;

TEST_F(UIFadeTest, DarkensLinearlyThenPopsAndRunsItsCallback) {
  MakeUIRoot();
  int done = 0;
  UIFade* fade = gm().Push<UIFade>("Prefabs/UI/Common/UIFade", [&] { ++done; });
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->EscapeEvent);
  EXPECT_FLOAT_EQ(fade->Alpha(), 0);
  // Half of the 1.5 seconds gives an alpha of 0.5.
  RunSeconds(0.75);
  EXPECT_NEAR(fade->Alpha(), 0.5F, 0.02F);
  EXPECT_EQ(done, 0);
  RunSeconds(0.8);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(gm().HasKey<UIFade>());
  // Further frames would expose a second callback.
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(scene().FindObjectsOfType<UIFade>(true).empty());
}

}  // namespace
}  // namespace Vantor
