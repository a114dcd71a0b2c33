/*
 * Turns presses and drags into movement of a clipping panel's object. OnPress opens and closes a
 * gesture, OnDrag moves the content and sums the frame's drag, and Update makes a velocity of that
 * sum, then after release plays momentum and the return to bounds. ConstrainOffset supplies the
 * correction and MoveRelative applies it. The private fields carry the gesture from the pointer
 * calls to the per-frame update.
 */
#include "platform/app/frame_demand.h"
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/app/time.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/handler_list.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"

namespace engine {

void UIScrollView::Describe(ComponentType<UIScrollView>& t) {
  EnumField(t, "movement", &UIScrollView::movement, {"Horizontal", "Vertical", "Unrestricted"});
  EnumField(t, "dragEffect", &UIScrollView::dragEffect, {"None", "Momentum", "MomentumAndSpring"});
  t.Field("disableDragIfFits", &UIScrollView::disableDragIfFits);
  t.Field("dragThreshold", &UIScrollView::dragThreshold);
  t.Field("momentumDamping", &UIScrollView::momentumDamping);
  t.Field("springStrength", &UIScrollView::springStrength);
  HandlerListField(t, "onDragFinished", &UIScrollView::onDragFinished);
}

UIPanel* UIScrollView::panel() const { return gameObject().GetComponent<UIPanel>(); }

// Measured against the object's own transform, so moving the object leaves this unchanged;
// viewRect is what shifts, through clipOffset.
Rect UIScrollView::bounds() const { return RelativeWidgetBounds(transform(), transform(), false); }

Rect UIScrollView::viewRect() const {
  const UIPanel* p = panel();
  if (p == nullptr) return {};
  const Vec2 c = p->clipCenter + p->clipOffset;
  return {c.x - p->clipSize.x / 2, c.y - p->clipSize.y / 2, p->clipSize.x, p->clipSize.y};
}

Vec2 UIScrollView::Allowed(Vec2 v) const {
  if (movement == Movement::kHorizontal) v.y = 0;
  if (movement == Movement::kVertical) v.x = 0;
  return v;
}

// Y points up, so the top edge is y plus height. With a region from 0 to 100 and wider content
// starting at 20, off.x is -20. Content of zero size gets no correction, and a locked axis is
// zeroed at the end.
Vec2 UIScrollView::ConstrainOffset() const {
  const Rect b = bounds();
  const Rect v = viewRect();
  if (b.width == 0 && b.height == 0) return {};
  Vec2 off;
  // Content that fits rests at the left (and top); content that does not may not leave a gap.
  if (b.width <= v.width) {
    off.x = v.x - b.x;
  } else if (b.x > v.x) {
    off.x = v.x - b.x;
  } else if (b.x + b.width < v.x + v.width) {
    off.x = v.x + v.width - (b.x + b.width);
  }
  const float btop = b.y + b.height;
  const float vtop = v.y + v.height;
  if (b.height <= v.height) {
    off.y = vtop - btop;
  } else if (btop < vtop) {
    off.y = vtop - btop;
  } else if (b.y > v.y) {
    off.y = v.y - b.y;
  }
  // The region moves against the object, so moving the object by `off` moves the content by `off`
  // relative to the region.
  return Allowed(off);
}

bool UIScrollView::shouldMove() const {
  if (!disableDragIfFits) return true;
  const Rect b = bounds();
  const Rect v = viewRect();
  const bool wider = b.width > v.width + 0.5F;
  const bool taller = b.height > v.height + 0.5F;
  switch (movement) {
    case Movement::kHorizontal:
      return wider;
    case Movement::kVertical:
      return taller;
    case Movement::kUnrestricted:
      return wider || taller;
  }
  return true;
}

void UIScrollView::MoveRelative(Vec2 delta) {
  transform().localPosition = transform().localPosition + Vec3{delta.x, delta.y, 0};
  if (UIPanel* p = panel()) p->clipOffset = p->clipOffset - delta;
}

// True means the content was outside when called, even if the instant move has just corrected it;
// with `instant` false nothing moves here.
bool UIScrollView::RestrictWithinBounds(bool instant) {
  const Vec2 off = ConstrainOffset();
  if (off.Length() < 0.01F) return false;
  if (instant) {
    MoveRelative(off);
    velocity_ = {};
  }
  return true;
}

void UIScrollView::ResetPosition() {
  velocity_ = {};
  SetDragAmount(0, 0);
}

void UIScrollView::SetDragAmount(float x, float y) {
  const Rect b = bounds();
  const Rect v = viewRect();
  x = std::clamp(x, 0.0F, 1.0F);
  y = std::clamp(y, 0.0F, 1.0F);
  // Where the region's top-left should sit inside the content.
  const float free_x = std::max(0.0F, b.width - v.width);
  const float free_y = std::max(0.0F, b.height - v.height);
  // With x 0.5, content 300 wide from 0 and a region 100 wide at 0, free_x is 200, want_left 100
  // and the shift -100.
  const float want_left = b.x + free_x * x;
  const float want_top = b.y + b.height - free_y * y;
  Vec2 shift{v.x - want_left, (v.y + v.height) - want_top};
  MoveRelative(Allowed(shift));
}

void UIScrollView::OnPress(bool pressed) {
  pressed_ = pressed;
  if (pressed) {
    velocity_ = {};
    travelled_ = 0;
    dragging_ = false;
    frame_drag_ = {};
    return;
  }
  // Only a press that became a drag runs the handlers, and dragging_ is already false when they
  // do. The velocity survives for Update to play out, except with kNone.
  if (dragging_) {
    dragging_ = false;
    if (dragEffect == DragEffect::kNone) velocity_ = {};
    for (const auto& h : onDragFinished) h();
  }
}

void UIScrollView::OnDrag(Vec2 delta) {
  if (!pressed_ || !shouldMove()) return;
  delta = Allowed(delta);
  if (!dragging_) {
    // Path length counts, not net distance: with threshold 10, steps of 4, 4 and 4 start the drag
    // on the third, which moves the content by 4; the first 8 are not made up.
    travelled_ += delta.Length();
    if (travelled_ < dragThreshold) return;
    dragging_ = true;
  }
  // Past the edge the content follows at half the pointer's pace, so the edge is felt.
  const Vec2 off = ConstrainOffset();
  if (dragEffect == DragEffect::kMomentumAndSpring) {
    if ((off.x > 0 && delta.x < 0) || (off.x < 0 && delta.x > 0)) delta.x *= 0.5F;
    if ((off.y > 0 && delta.y < 0) || (off.y < 0 && delta.y > 0)) delta.y *= 0.5F;
  }
  MoveRelative(delta);
  frame_drag_ = frame_drag_ + delta;
}

void UIScrollView::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    // Half the old velocity plus half this frame's speed: 10 units in 0.02 s from rest gives 250,
    // and a pointer held still halves it each frame.
    velocity_ = velocity_ * 0.5F + frame_drag_ * (0.5F / dt);
    frame_drag_ = {};
    if (dragEffect != DragEffect::kMomentumAndSpring) {
      // Without a spring the content may not be dragged out of the region at all.
      RestrictWithinBounds(true);
    }
    return;
  }
  frame_drag_ = {};
  if (pressed_) return;
  if (velocity_.Length() > 0) {
    FrameDemand::NextFrame();
    MoveRelative(velocity_ * dt);
    velocity_ = velocity_ * std::exp(-momentumDamping * dt);
    // Exponential decay never reaches zero by itself, so this cutoff ends the frame requests.
    if (velocity_.Length() < 5) velocity_ = {};
  }
  const Vec2 off = ConstrainOffset();
  if (off.Length() < 0.01F) return;
  if (dragEffect != DragEffect::kMomentumAndSpring) {
    RestrictWithinBounds(true);
    return;
  }
  // Out of bounds: momentum dies and the spring pulls the content back.
  velocity_ = {};
  FrameDemand::NextFrame();
  // At strength 13 and 16 ms a step covers about 19% of the gap; the last half unit is closed at
  // once, or the approach would drag on.
  Vec2 step = off * (1 - std::exp(-springStrength * dt));
  if ((off - step).Length() < 0.5F) step = off;
  MoveRelative(step);
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIScrollView, "UIScrollView")
