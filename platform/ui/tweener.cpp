/*
 * Advances a tween's factor each frame and hands the eased result to the subclass. Update uses up
 * the delay, moves factor_ by the share of the duration that passed, applies the style at the ends
 * and calls Sample, which clamps, eases and calls OnUpdate. A Once tween leaves through Finish.
 */
#include "platform/app/frame_demand.h"
#include "platform/ui/tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/app/time.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/handler_list.h"

namespace engine {
namespace {
UITweener* g_current = nullptr;
constexpr float kEndTolerance = 1e-5F;

// Each curve maps 0 to 0 and 1 to 1. At 0.5 EaseIn gives about 0.29, EaseOut 0.71 and EaseInOut
// 0.5.
float Ease(UITweener::Method m, float f) {
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (m) {
    case UITweener::Method::kLinear:
      return f;
    case UITweener::Method::kEaseIn:
      return 1 - std::sin(0.5F * kPi * (1 - f));
    case UITweener::Method::kEaseOut:
      return std::sin(0.5F * kPi * f);
    case UITweener::Method::kEaseInOut:
      return f - std::sin(f * 2 * kPi) / (2 * kPi);
  }
  return f;
}
}  // namespace

void UITweener::Describe(ComponentType<UITweener>& t) {
  EnumField(t, "style", &UITweener::style, {"Once", "Loop", "PingPong"});
  EnumField(t, "method", &UITweener::method, {"Linear", "EaseIn", "EaseOut", "EaseInOut"});
  t.Field("duration", &UITweener::duration);
  t.Field("delay", &UITweener::delay);
  t.Field("tweenGroup", &UITweener::tweenGroup);
  HandlerListField(t, "onFinished", &UITweener::onFinished);
}

UITweener* UITweener::current() { return g_current; }

// The factor is kept, so a tween reversed at 0.3 runs from 0.3 back to 0.
void UITweener::Play(bool forward) {
  direction_ = forward ? 1.0F : -1.0F;
  SetEnabled(true);
}

// Shows the starting value at once but does not enable the tween; clearing started_ makes the next
// Update load the delay again.
void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = direction_ < 0 ? 1.0F : 0.0F;
  Sample(factor_, false);
  FrameDemand::NextFrame();
}

void UITweener::Sample(float factor, bool finished) {
  const float f = std::clamp(factor, 0.0F, 1.0F);
  OnUpdate(Ease(method, f), finished);
}

void UITweener::AddOnFinished(std::function<void()> f, std::string name) {
  // Begin leaves this list as it is when it reuses a tween, so handlers from earlier uses may
  // still be in it.
  onFinished.push_back(Handler{std::move(name), std::move(f)});
}

void UITweener::FinishIfInstant() {
  if (duration > 0) return;
  factor_ = 1;
  Finish();
}

// Disabling comes before the handlers, so one that calls Play leaves the tween enabled.
void UITweener::Finish() {
  Sample(factor_, true);
  SetEnabled(false);
  RunHandlers(onFinished, g_current, this);
}

void UITweener::Update() {
  float dt = Time::deltaTime();
  if (!started_) {
    started_ = true;
    delay_left_ = delay;
  }
  if (delay_left_ > 0) {
    delay_left_ -= dt;
    if (delay_left_ > 0) {
      FrameDemand::In(delay_left_);
      return;
    }
    // With 0.01 s of delay left and a frame of 0.016 s, 0.006 s goes to the tween.
    dt = -delay_left_;  // what is left of this frame after the delay
    delay_left_ = 0;
  }
  const float step = duration > 0 ? dt / duration : 1.0F;
  factor_ += step * direction_;
  switch (style) {
    case Style::kOnce:
      // Within a hair of the end counts as the end: frame times summed in float fall just short.
      if ((direction_ > 0 && factor_ >= 1 - kEndTolerance) || (direction_ < 0 && factor_ <= kEndTolerance)) {
        factor_ = direction_ > 0 ? 1.0F : 0.0F;
        Finish();
        return;
      }
      break;
    case Style::kLoop:
      // Keeps the overshoot: 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
      if (factor_ > 1) factor_ -= std::floor(factor_);
      if (factor_ < 0) factor_ -= std::floor(factor_);
      break;
    case Style::kPingPong:
      if (factor_ > 1) {
        // Reflects the overshoot: 1.2 becomes 0.8 and the direction turns; below zero, -0.2
        // becomes 0.2.
        factor_ = 1 - (factor_ - std::floor(factor_));
        direction_ = -direction_;
      } else if (factor_ < 0) {
        factor_ = -factor_ - std::floor(-factor_);
        direction_ = -direction_;
      }
      break;
  }
  Sample(factor_, false);
}

}  // namespace engine
