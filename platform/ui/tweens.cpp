/*
 * Applies the base tween's eased factor to a widget's or panel's alpha, a position, a scale or a
 * widget's colour. Every Begin here follows one order: the base Begin resets the component, `from`
 * takes the present value, `to` takes the target, and FinishIfInstant comes last because it may
 * apply `to` at once.
 */
#include "platform/ui/tweens.h"

#include "platform/templates/register.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"

namespace engine {
namespace {
float Lerp(float a, float b, float f) { return a + (b - a) * f; }
Vec3 Lerp(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }
}  // namespace

void TweenAlpha::Describe(ComponentType<TweenAlpha>& t) {
  t.Inherit<UITweener>();
  t.Field("from", &TweenAlpha::from);
  t.Field("to", &TweenAlpha::to);
}

// A widget wins over a panel on the same object, and SetValue picks in the same order, so the
// value read is the one later written. With neither, this reads 1 and SetValue does nothing.
float TweenAlpha::value() const {
  if (const auto* w = gameObject().GetComponent<UIWidget>()) return w->alpha();
  if (const auto* p = gameObject().GetComponent<UIPanel>()) return p->alpha;
  return 1;
}

void TweenAlpha::SetValue(float a) {
  if (auto* w = gameObject().GetComponent<UIWidget>()) {
    w->SetAlpha(a);
  } else if (auto* p = gameObject().GetComponent<UIPanel>()) {
    p->alpha = a;
  }
}

void TweenAlpha::OnUpdate(float factor, bool /*finished*/) { SetValue(Lerp(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(SceneObject& o, float duration, float alpha) {
  auto* t = UITweener::Begin<TweenAlpha>(o, duration);
  // Starting from the present alpha lets a fade begun in the middle of another go on without a
  // jump.
  t->from = t->value();
  t->to = alpha;
  t->FinishIfInstant();
  return t;
}

void TweenPosition::Describe(ComponentType<TweenPosition>& t) {
  t.Inherit<UITweener>();
  t.Field("from", &TweenPosition::from);
  t.Field("to", &TweenPosition::to);
}

void TweenPosition::OnUpdate(float factor, bool /*finished*/) {
  // Overwrites the whole local position on every update, so other moves of the object are lost
  // while the tween plays.
  transform().localPosition = Lerp(from, to, factor);
}

TweenPosition* TweenPosition::Begin(SceneObject& o, float duration, Vec3 position) {
  auto* t = UITweener::Begin<TweenPosition>(o, duration);
  t->from = o.transform().localPosition;
  t->to = position;
  // With no duration the object is already at `position` and the finish handlers have run when
  // Begin returns.
  t->FinishIfInstant();
  return t;
}

void TweenScale::Describe(ComponentType<TweenScale>& t) {
  t.Inherit<UITweener>();
  t.Field("from", &TweenScale::from);
  t.Field("to", &TweenScale::to);
}

void TweenScale::OnUpdate(float factor, bool /*finished*/) {
  transform().localScale = Lerp(from, to, factor);
}

TweenScale* TweenScale::Begin(SceneObject& o, float duration, Vec3 scale) {
  auto* t = UITweener::Begin<TweenScale>(o, duration);
  t->from = o.transform().localScale;
  t->to = scale;
  t->FinishIfInstant();
  return t;
}

void TweenColor::Describe(ComponentType<TweenColor>& t) {
  t.Inherit<UITweener>();
  t.Field("from", &TweenColor::from);
  t.Field("to", &TweenColor::to);
}

void TweenColor::OnUpdate(float factor, bool /*finished*/) {
  if (auto* w = gameObject().GetComponent<UIWidget>()) {
    // Alpha is blended with the other channels, so a target colour must carry the alpha wanted at
    // the end.
    w->color = {Lerp(from.r, to.r, factor), Lerp(from.g, to.g, factor), Lerp(from.b, to.b, factor),
                Lerp(from.a, to.a, factor)};
  }
}

TweenColor* TweenColor::Begin(SceneObject& o, float duration, Color color) {
  auto* t = UITweener::Begin<TweenColor>(o, duration);
  // Without a widget `from` keeps its earlier value; that does no harm, as OnUpdate then writes
  // nothing.
  if (const auto* w = o.GetComponent<UIWidget>()) t->from = w->color;
  t->to = color;
  t->FinishIfInstant();
  return t;
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::TweenAlpha, "TweenAlpha")
VT_REGISTER_COMPONENT(engine::TweenPosition, "TweenPosition")
VT_REGISTER_COMPONENT(engine::TweenScale, "TweenScale")
VT_REGISTER_COMPONENT(engine::TweenColor, "TweenColor")
