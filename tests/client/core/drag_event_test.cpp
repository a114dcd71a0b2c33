/*
 * Drives DragEvent through posted pointer input and whole frames and checks where the page root
 * comes to rest; a last test lets UITweenAlpha run and reads the alpha over time. The fixture
 * builds a lobby with a page root, a swipe collider and two dot sprites and assigns them to the
 * component's fields by hand. Each drag test must call Initialization itself, since SetUp leaves
 * it out. Page i rests at x = -720 * i, so going right lowers x. Pointer helpers post an event and
 * run one frame, so its effect can be read straight afterwards.
 */
#include "client/core/drag_event.h"

#include <gtest/gtest.h>

#include "client/core/ui_tween_alpha.h"
#include "platform/app/input.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

class DragEventTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera_ = scene().CreateObject("Camera")->AddComponent<engine::UICamera>();
    engine::SceneObject* lobby = scene().CreateObject("Lobby");
    pages_ = scene().CreateObject("Pages", &lobby->transform());
    engine::SceneObject* area = scene().CreateObject("SwipeArea", &lobby->transform());
    area->AddComponent<engine::UIWidget>()->SetDimensions(720, 1000);
    collider_ = area->AddComponent<engine::BoxCollider>();
    engine::SceneObject* blocker = scene().CreateObject("Button", &lobby->transform());
    // The swipe area is 1000 high around y 0, so y 600 lies beyond its edge at 500 and a press
    // here meets a collider other than collider_.
    blocker->transform().localPosition = {0, 600, -1};
    blocker->AddComponent<engine::UIWidget>()->SetDimensions(100, 60);
    blocker->AddComponent<engine::BoxCollider>();

    auto pic = std::make_shared<engine::Image>(20, 20);
    pic->Fill(engine::Color::White());
    auto atlas = std::make_shared<engine::UIAtlas>("Dots", pic);
    atlas->AddSprite({"Dot", 0, 0, 20, 20, 0, 0, 0, 0});
    const auto dot = [&](const char* name) {
      auto* s = scene().CreateObject(name, &lobby->transform())->AddComponent<engine::UISprite>();
      s->SetAtlas(atlas);
      s->SetSpriteName("Dot");
      s->SetDimensions(20, 20);
      s->transform().localPosition = {0, -560, 0};
      return s;
    };
    drag_ = lobby->AddComponent<DragEvent>();
    drag_->m_TransOfRoot = &pages_->transform();
    drag_->m_BoxCollider = collider_;
    drag_->m_SpriteOfDefaultDot = dot("DefaultDot");
    drag_->m_SpriteOfCurrentDot = dot("CurrentDot");
    listener_ =
        DragEvent::OnDragFinish().Add([this](int id, int index) { finishes_.emplace_back(id, index); });
  }
  void TearDown() override {
    // The event is static and outlives the fixture, while the listener captures this; left
    // registered, a finish in a later test would write into a destroyed finishes_.
    DragEvent::OnDragFinish().Remove(listener_);
    EngineTest::TearDown();
  }
  float x() const { return pages_->transform().localPosition.x; }
  void Press(float px) {
    engine::Input::PostPointerDown({px, 640});
    Frames(1);
  }
  void MoveTo(float px) {
    engine::Input::PostPointerMove({px, 640});
    Frames(1);
  }
  void Release(float px) {
    engine::Input::PostPointerUp({px, 640});
    Frames(1);
  }

  engine::UICamera* camera_ = nullptr;
  engine::SceneObject* pages_ = nullptr;
  engine::BoxCollider* collider_ = nullptr;
  DragEvent* drag_ = nullptr;
  int listener_ = 0;
  std::vector<std::pair<int, int>> finishes_;
};

TEST_F(DragEventTest, DotsAndADirectMove) {
  drag_->Initialization(1, camera_);
  ASSERT_EQ(drag_->m_SpritesOfDot.size(), 2U);  // (720 + 360) / 720, cut, plus one
  // Two dots 20 wide are centred on x 0: the first sits at -(2 - 1) * 20 / 2 = -10, the next 20
  // further on.
  EXPECT_FLOAT_EQ(drag_->m_SpritesOfDot[0]->transform().localPosition.x, -10);
  EXPECT_FLOAT_EQ(drag_->m_SpritesOfDot[1]->transform().localPosition.x, 10);
  EXPECT_FALSE(drag_->m_SpriteOfDefaultDot->gameObject().activeSelf());
  drag_->MoveTo(DragEvent::kDIRECTION::Right, true);
  EXPECT_FLOAT_EQ(x(), -720);
  EXPECT_EQ(drag_->m_nIndex, 1);
  EXPECT_FLOAT_EQ(drag_->m_SpriteOfCurrentDot->transform().localPosition.x, 10);
  EXPECT_TRUE(drag_->IsMax(DragEvent::kDIRECTION::Right));
  drag_->MoveTo(DragEvent::kDIRECTION::Right, true);  // no page beyond the last dot
  EXPECT_FLOAT_EQ(x(), -720);
  Frames(5);
  EXPECT_TRUE(finishes_.empty());  // a direct move raises no finish
}

TEST_F(DragEventTest, DeadZoneThenPixelForPixel) {
  drag_->Initialization(1, camera_);
  Press(300);
  // Nine pixels stay inside the dead zone, so the page does not follow yet.
  MoveTo(309);
  EXPECT_FLOAT_EQ(x(), 0);
  MoveTo(312);  // from the press point: all 12 pixels
  EXPECT_FLOAT_EQ(x(), 12);
  MoveTo(330);
  EXPECT_FLOAT_EQ(x(), 30);
  Release(330);
  EXPECT_FALSE(drag_->m_bMoving);
}

TEST_F(DragEventTest, PressesOutsideOrDuringASlideStartNothing) {
  drag_->Initialization(1, camera_);
  // Pixel row 1240 is 600 above the middle row 640, which matches the button's local y.
  engine::Input::PostPointerDown({360, 1240});  // on the button above the swipe area
  Frames(1);
  EXPECT_FALSE(drag_->m_bMoving);
  Release(360);
  drag_->MoveTo(DragEvent::kDIRECTION::Right, false);  // a slide begins
  Frames(1);
  Press(300);
  EXPECT_FALSE(drag_->m_bMoving);
  drag_->SetTouchIgnore(true);
  // Read after the ignore flag is set, so the three frames that follow must leave x exactly as it
  // was.
  const float before = x();
  Frames(3);
  EXPECT_EQ(x(), before);  // ignoring touches also holds the slide
}

TEST_F(DragEventTest, TurningBackFromTheLobbyPageSlidesHome) {
  drag_->Initialization(1, camera_);
  drag_->MoveTo(DragEvent::kDIRECTION::Right, true);
  Press(100);
  float px = 100;
  // The page starts at -720. Thirteen moves of 15 make 195, not yet past 200; the fourteenth makes
  // 210, so the value stops at -510, inside the range checked below. The limit on px ends the loop
  // if the page never turns.
  while (drag_->m_bMoving) {
    px += 15;
    MoveTo(px);
    ASSERT_LT(px, 500);
  }
  // The first frame past 200 of drag turned the page back.
  EXPECT_GT(drag_->m_fAccruedValue, -520);
  EXPECT_LE(drag_->m_fAccruedValue, -505);
  EXPECT_FLOAT_EQ(drag_->m_fTarget, 0);
  EXPECT_EQ(drag_->m_nIndex, 0);
  Release(px);
  // Waits for the finish with a cap of 200 frames; the ten extra frames below show that it is not
  // raised a second time.
  for (int i = 0; i < 200 && finishes_.empty(); ++i) Frames(1);
  EXPECT_FLOAT_EQ(drag_->m_fAccruedValue, 0);
  EXPECT_FLOAT_EQ(x(), 0);
  Frames(10);
  ASSERT_EQ(finishes_.size(), 1U);
  EXPECT_EQ(finishes_[0], (std::pair{1, 0}));
}

TEST_F(DragEventTest, SlideStepsAndTheUpperBound) {
  drag_->Initialization(1, camera_);
  drag_->MoveTo(DragEvent::kDIRECTION::Right, false);
  std::vector<float> steps;
  float last = x();
  // The cap keeps a slide that never lands from hanging the test, and the size check below guards
  // the indexing of steps.
  while (drag_->m_fAccruedValue != drag_->m_fTarget && steps.size() < 100) {
    Frames(1);
    steps.push_back(last - x());
    last = x();
  }
  ASSERT_GT(steps.size(), 3U);
  // The first steps are a tenth of the distance left: 720 gives 72, then 648 gives 64.8.
  EXPECT_NEAR(steps[0], 72, 1e-3);
  EXPECT_NEAR(steps[1], 64.8, 1e-3);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i - 1] + 1e-3, steps[i]);
  // Near the target the step no longer shrinks below 10; the last one may be shorter, so that the
  // page lands exactly on -720.
  EXPECT_FLOAT_EQ(steps[steps.size() - 2], 10);
  EXPECT_FLOAT_EQ(x(), -720);  // exactly on the page
  EXPECT_EQ(finishes_.size(), 1U);

  // From the first page, pushing right past the bound stops there without turning a page.
  drag_->MoveTo(DragEvent::kDIRECTION::Left, true);
  ASSERT_FLOAT_EQ(x(), 0);
  Press(0);
  MoveTo(150);
  // A pull of 400 is cut at 360, half a page, and ends the drag although it is past the 200 that
  // turns a page elsewhere.
  MoveTo(400);
  EXPECT_FLOAT_EQ(x(), 360);
  EXPECT_FALSE(drag_->m_bMoving);
  EXPECT_EQ(drag_->m_nIndex, 0);
  EXPECT_FLOAT_EQ(drag_->m_fTarget, 0);
}

TEST_F(DragEventTest, TweenAlphaRunsOnceOrBackAndForth) {
  auto* w = scene().CreateObject("Blink")->AddComponent<engine::UIWidget>();
  auto* t = w->gameObject().AddComponent<UITweenAlpha>();
  t->m_Widget = w;
  RunSeconds(0.5);
  EXPECT_NEAR(w->alpha(), 0.5, 1e-3);
  // The extra frame makes sure the one-second run passes its end despite rounding; the tween then
  // disables itself.
  RunSeconds(0.5 + frameTime());
  EXPECT_FLOAT_EQ(w->alpha(), 1);
  EXPECT_FALSE(t->enabled());
  t->ResetToPlay();
  t->SetEnabled(true);
  t->m_Type = UITweenAlpha::kTYPE::PingPong;
  t->SetStartDelay(0.25F);
  RunSeconds(0.25);
  EXPECT_FLOAT_EQ(w->alpha(), 1);  // still waiting
  RunSeconds(1.0 + frameTime());
  RunSeconds(0.5);
  EXPECT_TRUE(t->m_bReverse);
  // Alpha is 0.5 on the way up as well, so m_bReverse tells the two apart. The wide tolerance
  // allows for the frames by which the run overshoots.
  EXPECT_NEAR(w->alpha(), 0.5, 0.03);  // on its way back
}

}  // namespace
}  // namespace Vantor
