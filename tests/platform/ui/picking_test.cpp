/*
 * Checks which area a screen point hits and how taps turn into button callbacks. The fixture adds
 * a camera to the scene; Area makes an object with both a widget and a collider, and Tap posts a
 * press and a release with a frame for each. The raycast tests vary panel depth, widget depth, z,
 * clipping and camera setup, while the button tests tap and then look at counters or button state.
 */
#include <gtest/gtest.h>

#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/templates/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

using testing::AddPanel;
using testing::AddWidget;
using testing::MakeObject;
using testing::Screen;

class PickingTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera_ = testing::MakeCamera(scene());
  }
  SceneObject* Area(const char* name, Transform* parent, int depth, Vec3 pos = {}, int size = 100) {
    SceneObject* o = MakeObject(scene(), name, parent, pos);
    AddWidget(o, size, size, depth);
    o->AddComponent<BoxCollider>();
    return o;
  }
  // The frame between the two lets the press be handled before the release arrives.
  void Tap(Vec2 p) {
    Input::PostPointerDown(p);
    Frames(1);
    Input::PostPointerUp(p);
    Frames(1);
  }
  UICamera* camera_ = nullptr;
};

TEST_F(PickingTest, TopmostByPanelDepthThenWidgetDepthThenZ) {
  SceneObject* low = MakeObject(scene(), "Low");
  AddPanel(low, 1);
  SceneObject* high = MakeObject(scene(), "High");
  AddPanel(high, 2);
  SceneObject* a = Area("A", &low->transform(), 50);
  SceneObject* b = Area("B", &high->transform(), 0);
  SceneObject* c = Area("C", &high->transform(), 3);
  SceneObject* d = Area("D", &high->transform(), 3, {0, 0, -1});  // same depth, nearer the camera

  const auto hits = camera_->RaycastAll(Screen(0, 0));
  ASSERT_EQ(hits.size(), 4U);
  // D and C share a panel and a depth, so z decides between them; B has a lower depth in the same
  // panel; A has depth 50, but its panel is only at 1.
  EXPECT_EQ(&hits[0]->gameObject(), d);
  EXPECT_EQ(&hits[1]->gameObject(), c);
  EXPECT_EQ(&hits[2]->gameObject(), b);
  EXPECT_EQ(&hits[3]->gameObject(), a);  // a deep widget in a lower panel stays under

  d->SetActive(false);
  c->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(camera_->Raycast(Screen(0, 0)), b);
  b->GetComponent<UIWidget>()->SetAlpha(0);  // invisible areas take no touches
  EXPECT_EQ(camera_->Raycast(Screen(0, 0)), a);
  // The area is 100 wide around its centre, so 51 misses and 49 still hits.
  EXPECT_EQ(camera_->Raycast(Screen(51, 0)), nullptr);
  EXPECT_EQ(camera_->Raycast(Screen(49, -49)), a);
}

TEST_F(PickingTest, ClippedAreasAreNotHitAndTheCameraMapsTheScreen) {
  SceneObject* list = MakeObject(scene(), "List");
  UIPanel* panel = AddPanel(list, 1);
  panel->clipping = UIPanel::Clipping::kClip;
  panel->clipSize = {100, 100};
  SceneObject* inside = Area("Inside", &list->transform(), 0, {0, 0, 0}, 40);
  SceneObject* outside = Area("Outside", &list->transform(), 0, {0, 200, 0}, 40);
  EXPECT_EQ(camera_->Raycast(Screen(0, 0)), inside);
  // The clip reaches 50 up from the centre, while the outside area spans 180 to 220.
  EXPECT_EQ(camera_->Raycast(Screen(0, 200)), nullptr);
  panel->clipping = UIPanel::Clipping::kNone;
  EXPECT_EQ(camera_->Raycast(Screen(0, 200)), outside);

  // A device twice the design size, and the camera moved: the same world point is hit.
  Device::info().screenWidth = 1440;
  Device::info().screenHeight = 2560;
  camera_->transform().localPosition = {0, 200, 0};
  // The middle of the 1440 x 2560 screen falls on the camera's position, (0, 200), where the
  // outside area is centred. Two pixels make one world unit, so the corner checked next lies 360
  // left and 640 below it.
  EXPECT_EQ(camera_->Raycast({720, 1280}), outside);
  EXPECT_EQ(camera_->ScreenToWorld({0, 0}), (Vec2{-360, 200 - 640}));
  // Worked through, x is 720 + 2 * 10 = 740 and y is 1280 + 2 * (20 - 200) = 920, which the
  // inverse turns back into (10, 20).
  const Vec2 back = camera_->WorldToScreen({10, 20, 0});
  EXPECT_EQ(camera_->ScreenToWorld(back), (Vec2{10, 20}));
}

struct Counter : Component {
  static void Describe(ComponentType<Counter>& t) { t.Handler("OnTouch", &Counter::OnTouch); }
  void OnTouch() { ++taps; }
  int taps = 0;
};

TEST_F(PickingTest, ButtonsCallHandlersBoundByName) {
  // Templates refer to this registered name, not to the C++ type name, so the onClick string
  // begins with PickingCounter.
  ComponentRegistry::Global().Add<Counter>("PickingCounter");
  Templates::SetSource([](std::string_view) -> std::optional<std::string> {
    return R"({"name": "Screen", "components": [{"type": "PickingCounter"}, {"type": "UIPanel", "fields": {"depth": 3}}],
      "children": [{"name": "Play", "position": [0, -100],
        "components": [{"type": "UIWidget", "fields": {"width": 200, "height": 80}}, {"type": "BoxCollider"},
                       {"type": "UIButton", "fields": {"onClick": "PickingCounter.OnTouch"}}]}]})";
  });
  SceneObject* root = Templates::Instantiate("Prefabs/Test");
  auto* counter = root->GetComponent<Counter>();
  auto* button = root->transform().Find("Play")->gameObject().GetComponent<UIButton>();

  // The button is 200 x 80 around (0, -100), covering x from -100 to 100 and y from -140 to -60.
  Tap(Screen(90, -100));
  EXPECT_EQ(counter->taps, 1);
  Tap(Screen(0, 0));  // outside the button
  EXPECT_EQ(counter->taps, 1);

  // Down on the button, up elsewhere: no click, and the pressed look goes back.
  Input::PostPointerDown(Screen(0, -100));
  Frames(1);
  EXPECT_EQ(button->state(), UIButton::State::kPressed);
  Input::PostPointerUp(Screen(0, 300));
  Frames(1);
  EXPECT_EQ(counter->taps, 1);
  EXPECT_EQ(button->state(), UIButton::State::kNormal);

  button->SetIsEnabled(false);
  Tap(Screen(0, -100));
  EXPECT_EQ(counter->taps, 1);
  button->SetIsEnabled(true);
  Tap(Screen(0, -100));
  EXPECT_EQ(counter->taps, 2);
}

TEST_F(PickingTest, AHandlerThatDestroysItsButtonIsSafe) {
  SceneObject* o = Area("Close", nullptr, 0);
  auto* b = o->AddComponent<UIButton>();
  int calls = 0;
  b->AddOnClick([&] {
    ++calls;
    // The button goes away while its own click is being dispatched; o and calls are locals of the
    // test captured by reference, so they outlast it.
    DestroyImmediate(o);
  });
  b->AddOnClick([&] { ++calls; });  // still runs: the list was copied before the first call
  Tap(Screen(0, 0));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(camera_->Raycast(Screen(0, 0)), nullptr);
}

}  // namespace
}  // namespace engine
