/*
 * Tests small layout components on bare scene objects: one-shot fixes for tall screens, a collider
 * that is re-centred as its list scrolls, a render queue tied to a widget, and callbacks fired by
 * animation events. Each test sets the inputs by hand, calls the component or steps frames, then
 * reads the transform, collider, material or active state back.
 */
#include <gtest/gtest.h>

#include "client/core/end_animation.h"
#include "client/core/fixed_box_collider.h"
#include "client/core/fixed_position.h"
#include "client/core/game_manager.h"
#include "client/core/render_queue_controller.h"
#include "platform/app/device.h"
#include "platform/ui/animation.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

class LayoutHelpersTest : public engine::testing::EngineTest {};

TEST_F(LayoutHelpersTest, FixedPositionShiftsOnceAndOnlyInPortrait) {
  // Set before any component is added, because FixedRatio below applies its ratio as soon as it is
  // attached. 1.21875 is 1560 / 1280.
  GameManager::Instance().SetFixPixel({0, 140});
  GameManager::Instance().SetRatio({1, 1.21875F});
  engine::SceneObject* top = scene().CreateObject("TopBar");
  top->transform().localPosition = {10, 500, 0};
  auto* fix = top->AddComponent<FixedPosition>();
  fix->UpdatePosition(FixedPosition::kTYPE::Top);
  // 500 + 140 = 640; a second shift would give 780.
  fix->UpdatePosition(FixedPosition::kTYPE::Top);  // once only
  EXPECT_EQ(top->transform().localPosition, (engine::Vec3{10, 640, 0}));
  // The component removes itself after its work, which shows a frame later.
  Frames(1);
  EXPECT_EQ(top->GetComponent<FixedPosition>(), nullptr);

  engine::SceneObject* bottom = scene().CreateObject("Bottom");
  bottom->AddComponent<FixedPosition>()->UpdatePosition(FixedPosition::kTYPE::Bottom);
  // Bottom shifts the other way: 0 - 140.
  EXPECT_EQ(bottom->transform().localPosition, (engine::Vec3{0, -140, 0}));

  engine::Device::info().orientation = engine::Orientation::kLandscape;
  engine::SceneObject* wide = scene().CreateObject("Wide");
  wide->AddComponent<FixedPosition>()->UpdatePosition(FixedPosition::kTYPE::Top);
  // Landscape gets no shift, yet the component still goes away a frame later.
  EXPECT_EQ(wide->transform().localPosition, (engine::Vec3{0, 0, 0}));
  Frames(1);
  EXPECT_EQ(wide->GetComponent<FixedPosition>(), nullptr);

  engine::SceneObject* bg = scene().CreateObject("Background");
  bg->transform().localScale = {2, 2, 2};
  bg->AddComponent<FixedRatio>();
  // y is 2 * 1.21875 = 2.4375. The ratio was given no z, so z ends at 0 instead of 2.
  EXPECT_EQ(bg->transform().localScale, (engine::Vec3{2, 2.4375F, 0}));
  Frames(1);
  EXPECT_EQ(bg->GetComponent<FixedRatio>(), nullptr);
}

TEST_F(LayoutHelpersTest, FixedBoxColliderFollowsTheScrollViewBack) {
  engine::SceneObject* list = scene().CreateObject("List");
  list->transform().localPosition = {0, 50, 0};
  engine::SceneObject* area = scene().CreateObject("Area", &list->transform());
  auto* box = area->AddComponent<engine::BoxCollider>();
  box->center = {1, 2, 3};
  auto* keep = area->AddComponent<FixedBoxCollider>();
  keep->m_ScrollView = &list->transform();
  keep->m_BoxCollider = box;
  keep->m_vFixedPosition = {0, 100, 0};
  keep->Awake();  // fields set after creation: remember the list where it is now
  Frames(1);
  EXPECT_EQ(box->center, (engine::Vec3{1, 2, 3}));  // the list has not moved
  list->transform().localPosition = {0, 80, 0};
  Frames(1);
  // 20 equals the fixed position's 100 less the list's new 80. The old centre {1, 2, 3} is
  // replaced, not shifted, so x and z become 0.
  EXPECT_EQ(box->center, (engine::Vec3{0, 20, 0}));
}

TEST_F(LayoutHelpersTest, RenderQueueControllerFollowsItsWidget) {
  engine::SceneObject* screen = scene().CreateObject("Choice");
  screen->AddComponent<engine::UIPanel>()->depth = 4;
  auto* label = scene().CreateObject("Label", &screen->transform())->AddComponent<engine::UIWidget>();
  engine::SceneObject* fx = scene().CreateObject("Glow", &screen->transform());
  auto* renderer = fx->AddComponent<engine::UIRenderer>();
  auto* ctl = fx->AddComponent<RenderQueueController>();
  ctl->m_Renderer = renderer;
  // Front draws one queue after the widget and Back one before it: 3003 and 3001 around 3002.
  ctl->UpdateController(label, RenderQueueController::kTYPE::Front);
  Frames(1);
  const int q = engine::WidgetRenderQueue(*label);
  EXPECT_EQ(q, 3002);
  EXPECT_EQ(renderer->sharedMaterial->renderQueue, q + 1);
  ctl->UpdateController(label, RenderQueueController::kTYPE::Back);
  Frames(1);
  EXPECT_EQ(renderer->sharedMaterial->renderQueue, q - 1);
  // Without a widget to follow, the queue returns to 3000 at once, with no frame stepped.
  ctl->UpdateController(nullptr, RenderQueueController::kTYPE::Front);
  EXPECT_EQ(renderer->sharedMaterial->renderQueue, 3000);
}

TEST_F(LayoutHelpersTest, EndAnimationRunsItsCallsAndHides) {
  engine::SceneObject* o = scene().CreateObject("Effect");
  auto* end = o->AddComponent<EndAnimation>();
  int calls = 0;
  end->m_Callback.push_back(engine::Handler{"count", [&] { ++calls; }});
  auto* anim = o->AddComponent<engine::Animation>();
  engine::AnimationClip clip;
  clip.name = "Pop";
  clip.length = 0.5F;
  // The first event runs the calls and leaves the object active; the second hides it. Running 0.3
  // s passes only the event at 0.25, and another 0.3 s passes the one at 0.5.
  clip.events = {{0.25F, "END_ANIMATION"}, {0.5F, "END_ANIMATION_INACTIVE"}};
  anim->AddClip(clip);
  anim->Play("Pop");
  RunSeconds(0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(o->activeSelf());
  RunSeconds(0.3);
  EXPECT_FALSE(o->activeSelf());
  // Disposal works on the hidden object too and empties its call list.
  end->DisposeObject();
  EXPECT_TRUE(end->m_Callback.empty());
}

}  // namespace
}  // namespace Vantor
