/*
 * Converts between screen, frame and world positions and turns pointer input into handler calls.
 * Update runs press, drag and release in that order, so a press and release within one frame still
 * makes a click. Picking goes through RaycastAll, which gathers the hit colliders and sorts them.
 * Handlers may destroy objects, so the pressed object, the selection and the scroll view are held
 * as Ref and read again between steps. Enabled cameras share one list, whose front is the main
 * camera.
 */
#include "platform/ui/camera.h"

#include <algorithm>
#include <tuple>

#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/event_handler.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/widget.h"

namespace engine {
namespace {

// Kept in the order of enabling: a camera that is disabled and enabled again goes to the back, and
// the next one becomes main.
std::vector<UICamera*>& Enabled() {
  static std::vector<UICamera*> cameras;
  return cameras;
}

// Every live handler on `o` (and the scroll view, when given), gathered first because a handler may
// destroy what the others sit on.
std::vector<Ref<Component>> HandlersOf(SceneObject* o, Component* scroll) {
  std::vector<Ref<Component>> out;
  if (o != nullptr) {
    for (const auto& c : o->components()) {
      if (dynamic_cast<UIEventHandler*>(c.get()) != nullptr && c->isActiveAndEnabled())
        out.emplace_back(c.get());
    }
  }
  // A scroll view on the pressed object itself was already considered above; adding it here would
  // make it hear the event twice.
  if (scroll != nullptr && (o == nullptr || &scroll->gameObject() != o)) out.emplace_back(scroll);
  return out;
}

template <class F>
void Send(const std::vector<Ref<Component>>& handlers, F&& f) {
  // Each handler is checked again just before its call, since an earlier one may have destroyed or
  // disabled it.
  for (const auto& r : handlers) {
    if (Component* c = r.get(); c != nullptr && c->isActiveAndEnabled()) f(*dynamic_cast<UIEventHandler*>(c));
  }
}

int RaycastDepth(SceneObject& o) {
  if (const auto* w = o.GetComponent<UIWidget>()) return w->depth;
  // Widgets below with depths 5, 2 and 7 give 2; no widget at all gives 0.
  int best = 0;
  bool any = false;
  o.Walk(false, [&](SceneObject& child) {
    if (const auto* w = child.GetComponent<UIWidget>()) {
      best = any ? std::min(best, w->depth) : w->depth;
      any = true;
    }
    return true;
  });
  return best;
}

}  // namespace

void UICamera::Describe(ComponentType<UICamera>& t) {
  t.Field("orthographicSize", &UICamera::orthographicSize);
  t.Field("dragThreshold", &UICamera::dragThreshold);
  t.Field("useEvents", &UICamera::useEvents);
}

Vec2 ScreenToFrame(Vec2 screen) {
  const auto& d = Device::info();
  // The lower bound of 1 avoids dividing by zero when the device reports no size.
  const float w = static_cast<float>(std::max(d.screenWidth, 1));
  const float h = static_cast<float>(std::max(d.screenHeight, 1));
  // Screen y grows upwards and frame y downwards, hence the subtraction from the height.
  return {screen.x * UIView::kDesignWidth / w, (h - screen.y) * UIView::kDesignHeight / h};
}

Vec2 FrameToScreen(Vec2 frame) {
  const auto& d = Device::info();
  const auto w = static_cast<float>(d.screenWidth);
  const auto h = static_cast<float>(d.screenHeight);
  return {frame.x * w / UIView::kDesignWidth, h - frame.y * h / UIView::kDesignHeight};
}

UICamera* UICamera::main() { return Enabled().empty() ? nullptr : Enabled().front(); }

UIView UICamera::CurrentView() {
  const UICamera* cam = main();
  return cam != nullptr ? cam->view() : UIView{};
}

UIView UICamera::view() const {
  UIView v;
  v.center = transform().position().xy();
  v.unitsPerPixel = orthographicSize > 0 ? orthographicSize : 1;
  return v;
}

Vec2 UICamera::ScreenToWorld(Vec2 screen) const { return view().FromFrame(ScreenToFrame(screen)); }

Vec2 UICamera::WorldToScreen(Vec3 world) const { return FrameToScreen(view().ToFrame(world)); }

std::vector<BoxCollider*> UICamera::RaycastAll(Vec2 screen) const {
  const Vec2 world = ScreenToWorld(screen);
  struct Hit {
    BoxCollider* collider;
    int panel_depth, depth;
    float z;
    int order;
  };
  std::vector<Hit> hits;
  int order = 0;
  gameObject().scene().ForEachObject(false, [&](SceneObject& o) {
    // Counts visited objects whether hit or not, so a larger number means later in the scene.
    ++order;
    auto* box = o.GetComponent<BoxCollider>();
    if (box == nullptr || !box->enabled() || !box->Contains(world)) return true;
    if (const auto* w = o.GetComponent<UIWidget>(); w != nullptr && !w->isVisible()) return true;
    const UIPanel* panel = o.GetComponentInParent<UIPanel>();
    if (panel != nullptr && !panel->IsVisible(world)) return true;
    hits.push_back({box, panel != nullptr ? panel->depth : 0, RaycastDepth(o), box->worldZ(), order});
    return true;
  });
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    // Greater tuples come first, so z is negated to put the smaller z in front: for z 1 and 3, -1
    // beats -3.
    return std::tuple(a.panel_depth, a.depth, -a.z, a.order) >
           std::tuple(b.panel_depth, b.depth, -b.z, b.order);
  });
  std::vector<BoxCollider*> out;
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(h.collider);
  return out;
}

SceneObject* UICamera::Raycast(Vec2 screen) const {
  const auto all = RaycastAll(screen);
  return all.empty() ? nullptr : &all.front()->gameObject();
}

void UICamera::SetSelectedObject(SceneObject* object) {
  if (selected_.get() == object) return;
  // The old object's handlers are gathered before `selected_` changes, and the change comes before
  // the calls, so a handler that asks for the selected object gets the new one.
  const auto old_handlers = HandlersOf(selected_.get(), nullptr);
  selected_ = object;
  Send(old_handlers, [](UIEventHandler& h) { h.OnSelect(false); });
  Send(HandlersOf(object, nullptr), [](UIEventHandler& h) { h.OnSelect(true); });
}

// Whatever path ends a camera, the list never keeps a freed one.
UICamera::~UICamera() { std::erase(Enabled(), this); }

void UICamera::OnEnable() { Enabled().push_back(this); }

void UICamera::OnDisable() { std::erase(Enabled(), this); }

void UICamera::Update() {
  if (!useEvents) return;
  const InputSnapshot& in = Input::current();
  const Vec2 pos = in.pointerPosition;
  // Subtracting two converted points cancels the camera's position and leaves only the scale, zoom
  // included.
  const float units_per_pixel = ScreenToWorld({1, 0}).x - ScreenToWorld({0, 0}).x;
  if (in.pointerPressed) {
    SceneObject* hit = Raycast(pos);
    pressed_ = hit;
    press_pos_ = pos;
    // Starting from the press point means the press frame itself sends no drag.
    last_pos_ = pos;
    dragging_ = false;
    scroll_ = hit != nullptr ? hit->GetComponentInParent<UIScrollView>() : nullptr;
    SetSelectedObject(hit);
    Send(HandlersOf(hit, scroll_.get()), [](UIEventHandler& h) { h.OnPress(true); });
  }
  SceneObject* pressed = pressed_.get();
  if (pressed != nullptr && pos != last_pos_) {
    // Distance is measured from the press point, and the flag stays set even if the pointer
    // returns. With a threshold of 10, a move of (6, 8) has length 10 and counts. Smaller moves
    // still send OnDrag; the threshold only affects the click.
    if ((pos - press_pos_).Length() >= dragThreshold) dragging_ = true;
    const Vec2 delta = (pos - last_pos_) * units_per_pixel;
    last_pos_ = pos;
    Send(HandlersOf(pressed, scroll_.get()), [delta](UIEventHandler& h) { h.OnDrag(delta); });
  }
  if (in.pointerReleased && pressed_.get() != nullptr) {
    const Ref<SceneObject> target = pressed_.get();
    const auto handlers = HandlersOf(target.get(), scroll_.get());
    // Decided before the release handlers run, because they may move or hide what is under the
    // pointer. A drag cancels the click only when a scroll view is involved.
    const bool click = Raycast(pos) == target.get() && !(dragging_ && scroll_.get() != nullptr);
    // Cleared before the calls, so handlers already see no pressed object.
    pressed_ = nullptr;
    scroll_ = nullptr;
    Send(handlers, [](UIEventHandler& h) { h.OnPress(false); });
    // The press handlers may have destroyed the object.
    if (click && target) Send(HandlersOf(target.get(), nullptr), [](UIEventHandler& h) { h.OnClick(); });
  }
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UICamera, "UICamera")
