#pragma once
// Small builders for widget tests: objects with a widget, a panel or a touch area in one line.

#include "platform/scene/scene.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/camera.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"

namespace engine::testing {

inline SceneObject* MakeObject(Scene& scene, const char* name, Transform* parent = nullptr, Vec3 pos = {}) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->transform().localPosition = pos;
  return o;
}

template <class W = UIWidget>
W* AddWidget(SceneObject* o, int w, int h, int depth = 0) {
  auto* widget = o->AddComponent<W>();
  widget->SetDimensions(w, h);
  widget->depth = depth;
  return widget;
}

inline UIPanel* AddPanel(SceneObject* o, int depth) {
  auto* p = o->AddComponent<UIPanel>();
  p->depth = depth;
  return p;
}

// A camera at the origin; the device is the design size, so screen pixels and units agree.
inline UICamera* MakeCamera(Scene& scene) { return MakeObject(scene, "Camera")->AddComponent<UICamera>(); }

// World point (design units, origin at the centre) to screen pixels of a 720 x 1280 device.
inline Vec2 Screen(float x, float y) { return {x + 360, y + 640}; }

}  // namespace engine::testing
