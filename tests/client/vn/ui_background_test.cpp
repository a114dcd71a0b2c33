/*
 * Checks what each background effect does to the tint overlay, the picture and the main camera,
 * and when it reports that it is done. A row goes through Row, which arms EnableDirection and
 * passes UpdateUI a callback that adds one to ends. The tests then step frames or call
 * FinishDirection and read the widgets back. The count runs on from row to row, so a test that
 * measures a later row clears ends first.
 */
#include "client/vn/ui_background.h"

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "client/vn/ui_blinking_eyes.h"
#include "client/vn/ui_script.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

using kTYPE = UIBackground::kTYPE;

class UIBackgroundTest : public testing::StoryScreenTest {
 protected:
  void SetUp() override {
    StoryScreenTest::SetUp();
    // The shaking test reads the shake off this camera, so it is created and tagged before the
    // background is pushed.
    auto* cameraObject = scene().CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::UICamera>();
    for (const char* name : {"BLACK", "WHITE", "RECALL", "Highlighting", "LOUNGE", "OFFICE"}) {
      PutPicture("bg", std::string("Textures/BG/") + name, 8, 8);
    }
    bg = gm().Push<UIBackground>(Constants::kPREFAB_UI_BACKGROUND);
    ASSERT_NE(bg, nullptr);
  }
  void Row(kTYPE effect, const std::string& image = "") { Row(static_cast<int>(effect), image); }
  // Takes a plain number so that the table can walk 0 to 8 and a test can send 12. EnableDirection
  // is raised here because the presenter lowers it when an effect ends.
  void Row(int effect, const std::string& image = "") {
    VN_BG_DATA data;
    data.BG_EFFECT = effect;
    data.BG_IMG = image;
    bg->EnableDirection = true;
    bg->UpdateUI(data, [this] { ++ends; });
  }
  engine::UITexture* texture(const char* path) {
    return bg->transform().Find(path)->gameObject().GetComponent<engine::UITexture>();
  }
  bool overlayShown() { return texture("Effect")->gameObject().activeSelf(); }
  // Seconds until the end report, or -1 when none came within `limit`.
  double SecondsToEnd(double limit) {
    // The count is looked at before the first step, so an end reported inside UpdateUI gives 0. At
    // 60 frames a second, an end found at frame 90 gives 1.5.
    for (int frame = 0; frame <= static_cast<int>(limit * 60); ++frame) {
      if (ends > 0) return frame / 60.0;
      Frames(1);
    }
    return -1;
  }

  UIBackground* bg = nullptr;
  engine::UICamera* camera = nullptr;
  int ends = 0;
};

TEST_F(UIBackgroundTest, EachEffectReachesItsEndStateAndReportsIt) {
  const struct {
    int effect;
    double endsAfter;   // seconds; 0 at once
    bool overlayAfter;  // the tint stays for the row
    float overlayAlpha;
  } cases[] = {
      {0, 0, false, 0},   {1, 1.5, false, 0}, {2, 1.5, false, 0},  {3, 0.5, false, 0},  {4, 0, false, 0},
      {5, 0, true, 0.5f}, {6, 0, true, 0.5f}, {7, 0, true, 1.0f},  {8, 1.6, false, 0},
  };
  for (const auto& c : cases) {
    Row(kTYPE::None);  // the row before ends whatever ran
    // The None row reports an end of its own at once, so it has to be taken off the count.
    ends = 0;
    Row(c.effect);
    const double took = SecondsToEnd(3);
    ASSERT_GE(took, 0) << "effect " << c.effect << " never reported its end";
    EXPECT_NEAR(took, c.endsAfter, 0.05) << "effect " << c.effect;
    EXPECT_EQ(ends, 1) << "effect " << c.effect;
    EXPECT_EQ(overlayShown(), c.overlayAfter) << "effect " << c.effect;
    if (c.overlayAfter) {
      EXPECT_FLOAT_EQ(texture("Effect")->alpha(), c.overlayAlpha) << "effect " << c.effect;
    }
    EXPECT_FALSE(bg->EnableDirection) << "effect " << c.effect;
    EXPECT_FALSE(gm().HasKey<UIBlinkingEyes>());
  }
}

TEST_F(UIBackgroundTest, FadeOutHidesTheTalkBoxAndShowsTheNewPictureOnlyAtTheEnd) {
  auto* talk = gm().Push<UIScript>(Constants::kPREFAB_UI_SCRIPT);
  ASSERT_NE(talk, nullptr);
  talk->Show();
  Row(kTYPE::None, "LOUNGE");
  const auto lounge = texture("BG")->mainTexture();
  ASSERT_NE(lounge, nullptr);
  ends = 0;
  Row(kTYPE::FadeOut, "OFFICE");
  EXPECT_FALSE(talk->gameObject().activeSelf());
  // Half of the 1.5 s fade, so the overlay stands near 0.5. The next 0.8 s reach 1.55 s, just past
  // the end.
  RunSeconds(0.75);
  EXPECT_EQ(texture("BG")->mainTexture(), lounge) << "the old picture darkens";
  EXPECT_NEAR(texture("Effect")->alpha(), 0.5f, 0.05f);
  RunSeconds(0.8);
  EXPECT_EQ(ends, 1);
  EXPECT_NE(texture("BG")->mainTexture(), lounge);
  EXPECT_NE(texture("BG")->mainTexture(), nullptr);
  EXPECT_FALSE(overlayShown());
}

TEST_F(UIBackgroundTest, FlickerBlinksInTenthsAndATouchEndsItAtOnce) {
  Row(kTYPE::Flicker);
  std::vector<bool> shown;
  for (int step = 0; step < 5; ++step) {
    // A step is six frames, or 0.1 s, and is sampled in its middle: at 0.05, 0.15, 0.25, 0.35 and
    // 0.45 s, away from the moments the overlay switches.
    Frames(3);
    shown.push_back(overlayShown());
    Frames(3);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));

  ends = 0;
  Row(kTYPE::FadeIn);
  Frames(10);
  bg->FinishDirection();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(overlayShown());
  bg->FinishDirection();
  EXPECT_EQ(ends, 1);
}

TEST_F(UIBackgroundTest, ShakingMovesTheCameraUntilTheNextRow) {
  // Any size other than 1 will do: the last check must see it brought back to 1.
  camera->orthographicSize = 2;
  Row(kTYPE::Shaking);
  EXPECT_EQ(ends, 1);
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    const engine::Vec3 p = camera->transform().localPosition;
    EXPECT_LE(std::abs(p.x), 5.0f);
    EXPECT_LE(std::abs(p.y), 5.0f);
    // A single frame may happen to have no offset, so one moved frame out of ten is enough.
    moved = moved || p.x != 0 || p.y != 0;
  }
  EXPECT_TRUE(moved);
  Row(kTYPE::None);
  Frames(1);
  EXPECT_EQ(camera->transform().localPosition.x, 0.0f);
  EXPECT_EQ(camera->transform().localPosition.y, 0.0f);
  EXPECT_EQ(camera->orthographicSize, 1.0f);
}

TEST_F(UIBackgroundTest, AnUnknownEffectWaitsForATouch) {
  Row(12);
  // Longer than the slowest known effect, which takes 1.6 s.
  RunSeconds(2);
  EXPECT_EQ(ends, 0);
  bg->FinishDirection();
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Vantor
