#pragma once
// UICamera: the view of the UI world and the source of its touch events. Its object's position is
// the world point at the frame's centre, and `orthographicSize` zooms (2 shows twice as much).
//
// Each frame it reads the pointer (engine::Input, screen pixels from the bottom-left corner), picks
// the topmost touch area under it and tells that object's UIEventHandler components: OnPress,
// OnDrag, OnClick, OnSelect. The nearest scroll view above the pressed object hears the press and
// the drag too, and a press that turned into a drag of a scroll view clicks nothing.
//
// Picking order, topmost first: the panel's depth, then the depth of the widget on the touch area's
// object (else the lowest depth of the widgets under it), then the smaller z, then the later object
// in the scene. Areas clipped away by their panel, or whose widget is invisible, are not hit.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/templates/registry.h"
#include "platform/ui/view.h"

namespace engine {

class BoxCollider;
class SceneObject;

class UICamera : public Component {
 public:
  static void Describe(ComponentType<UICamera>& t);

  float orthographicSize = 1;
  float dragThreshold = 10;  // screen pixels a press moves before it counts as a drag
  bool useEvents = true;

  // The first enabled camera, or null.
  static UICamera* main();
  // The view of the main camera, or the plain design view without one.
  static UIView CurrentView();

  [[nodiscard]] UIView view() const;
  // Screen pixels (from the bottom-left corner) to world units, and back.
  [[nodiscard]] Vec2 ScreenToWorld(Vec2 screen) const;
  [[nodiscard]] Vec2 WorldToScreen(Vec3 world) const;
  // The object of the topmost touch area under a screen point, or null.
  [[nodiscard]] SceneObject* Raycast(Vec2 screen) const;
  // Every touch area under the point, topmost first.
  [[nodiscard]] std::vector<BoxCollider*> RaycastAll(Vec2 screen) const;

  [[nodiscard]] SceneObject* pressedObject() const { return pressed_.get(); }
  [[nodiscard]] SceneObject* selectedObject() const { return selected_.get(); }
  void SetSelectedObject(SceneObject* object);

  ~UICamera() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Ref<SceneObject> pressed_;
  Ref<SceneObject> selected_;
  Ref<Component> scroll_;  // the scroll view that hears the current press
  Vec2 press_pos_;
  Vec2 last_pos_;
  bool dragging_ = false;
};

// Screen pixels to frame pixels of the design frame, with the device size engine::Device reports.
Vec2 ScreenToFrame(Vec2 screen);
Vec2 FrameToScreen(Vec2 frame);

}  // namespace engine
