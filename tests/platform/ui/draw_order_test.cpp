#include <gtest/gtest.h>

#include "platform/ui/draw_context.h"
#include "platform/ui/render_queue.h"
#include "platform/ui/texture.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

using testing::AddPanel;
using testing::AddWidget;
using testing::MakeObject;

class DrawOrderTest : public testing::EngineTest {
 protected:
  // A solid texture whose red channel names it, so the draw list shows who drew where.
  UITexture* Solid(SceneObject* parent, int id, int depth, Vec3 pos = {}) {
    auto* t = AddWidget<UITexture>(MakeObject(scene(), "W", &parent->transform(), pos), 10, 10, depth);
    t->solid = true;
    t->color = {static_cast<float>(id) / 100.0F, 0, 0, 1};
    return t;
  }
  std::vector<int> Order() {
    CollectDrawList(scene(), UIView{}, list_);
    std::vector<int> ids;
    for (const auto& q : list_.quads) ids.push_back(static_cast<int>(std::lround(q.tint.r * 100)));
    return ids;
  }
  DrawList list_;
};

TEST_F(DrawOrderTest, PanelsByDepthThenWidgetsByDepth) {
  SceneObject* back = MakeObject(scene(), "Back");
  AddPanel(back, 5);
  SceneObject* front = MakeObject(scene(), "Front");
  AddPanel(front, 10);
  // Created front first: the scene's order must not decide between panels of different depth.
  Solid(front, 4, 0);
  Solid(front, 3, -1);
  Solid(back, 2, 7);
  Solid(back, 1, 7);  // same depth: scene order
  // A nested panel draws as a panel of its own depth, above the outer one here.
  SceneObject* nested = MakeObject(scene(), "Nested", &back->transform());
  AddPanel(nested, 20);
  Solid(nested, 5, -100);
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3, 4, 5}));

  front->GetComponent<UIPanel>()->depth = 1;
  EXPECT_EQ(Order(), (std::vector<int>{3, 4, 2, 1, 5}));
}

TEST_F(DrawOrderTest, EffectsDrawAtTheirRenderQueue) {
  SceneObject* a = MakeObject(scene(), "A");
  AddPanel(a, 1);
  Solid(a, 1, 0);
  SceneObject* b = MakeObject(scene(), "B");
  AddPanel(b, 2);
  UITexture* label = Solid(b, 2, 0);
  SceneObject* c = MakeObject(scene(), "C");
  AddPanel(c, 3);
  Solid(c, 3, 0);
  // The effect sits inside panel A but draws by its own queue.
  SceneObject* glow = MakeObject(scene(), "Glow", &a->transform());
  auto* renderer = glow->AddComponent<UIRenderer>();
  Solid(glow, 9, 50);
  const int q = WidgetRenderQueue(*label);
  EXPECT_EQ(q, 3004);  // after the no-panel group and panel A, two apart
  renderer->sharedMaterial->renderQueue = q + 1;
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 9, 3}));
  renderer->sharedMaterial->renderQueue = q - 1;
  EXPECT_EQ(Order(), (std::vector<int>{1, 9, 2, 3}));
  renderer->sharedMaterial->renderQueue = 2000;
  EXPECT_EQ(Order(), (std::vector<int>{9, 1, 2, 3}));
  label->gameObject().SetActive(false);
  EXPECT_EQ(WidgetRenderQueue(*label), -1);
}

TEST_F(DrawOrderTest, AlphaMultipliesDownAndHiddenThingsDrawNothing) {
  SceneObject* root = MakeObject(scene(), "Root");
  AddPanel(root, 0)->alpha = 0.5F;
  UITexture* outer = Solid(root, 1, 0);
  outer->SetAlpha(0.5F);
  Solid(&outer->gameObject(), 2, 1);
  UITexture* off = Solid(root, 3, 2);
  off->gameObject().SetActive(false);
  UITexture* disabled = Solid(root, 4, 3);
  disabled->SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(list_.quads[0].tint.a, 0.25F);
  EXPECT_FLOAT_EQ(list_.quads[1].tint.a, 0.25F);  // its own 1 x the parent widget's 0.5 x the panel's 0.5
  EXPECT_FLOAT_EQ(outer->gameObject()
                      .transform()
                      .GetChild(0)
                      ->gameObject()
                      .GetComponent<UIWidget>()
                      ->CalculateFinalAlpha(),
                  0.25F);
}

TEST_F(DrawOrderTest, WidgetsMapToTheFrameWithPivotScaleAndClip) {
  SceneObject* root = MakeObject(scene(), "Root");
  UIPanel* panel = AddPanel(root, 0);
  UITexture* t = Solid(root, 1, 0, {100, 200, 0});
  t->SetDimensions(40, 20);
  t->pivot = UIWidget::Pivot::kBottomLeft;
  root->transform().localScale = {2, 2, 1};
  Order();
  ASSERT_EQ(list_.quads.size(), 1U);
  // World lower-left (200, 400), size 80 x 40; the frame's y runs down from its top.
  EXPECT_EQ(list_.quads[0].dest, (Rect{360 + 200, 640 - 400 - 40, 80, 40}));
  EXPECT_EQ(list_.quads[0].clip, -1);

  panel->clipping = UIPanel::Clipping::kClip;
  panel->clipCenter = {10, 0};
  panel->clipSize = {100, 50};
  Order();
  ASSERT_EQ(list_.clips.size(), 1U);
  EXPECT_EQ(list_.quads[0].clip, 0);
  EXPECT_EQ(list_.clips[0], (Rect{360 + 2 * (10 - 50), 640 - 50, 200, 100}));
}

}  // namespace
}  // namespace engine
