#pragma once
// UITweener: the base of tweens. A tween plays while it is enabled: after `delay` seconds its factor
// runs from 0 to 1 in `duration` seconds of game time (backwards when played in reverse), eased by
// `method`, and `OnUpdate` applies it. Once: it stops at the end, disables itself and runs its
// finish handlers. Loop: it starts over. PingPong: it turns around at each end.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"

namespace engine {

class UITweener : public Component {
 public:
  enum class Style { kOnce, kLoop, kPingPong };
  enum class Method { kLinear, kEaseIn, kEaseOut, kEaseInOut };

  static void Describe(ComponentType<UITweener>& t);

  Style style = Style::kOnce;
  Method method = Method::kLinear;
  float duration = 1;
  float delay = 0;
  int tweenGroup = 0;
  std::vector<Handler> onFinished;

  [[nodiscard]] float tweenFactor() const { return factor_; }
  [[nodiscard]] bool forward() const { return direction_ > 0; }
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Back to the start of the current direction; the delay applies again.
  void ResetToBeginning();
  // Applies the tween at `factor` (0..1) at once.
  void Sample(float factor, bool finished);
  void AddOnFinished(std::function<void()> f, std::string name = "code");
  // The tween whose finish handlers are running, else null.
  static UITweener* current();

  void Update() override;

  // Finds or adds a T on `o`, set to run once for `duration` seconds from its present value.
  template <class T>
  static T* Begin(SceneObject& o, float duration) {
    T* t = o.GetComponent<T>();
    if (t == nullptr) t = o.AddComponent<T>();
    t->style = Style::kOnce;
    t->duration = duration;
    t->delay = 0;
    t->factor_ = 0;
    t->direction_ = 1;
    t->started_ = false;
    t->SetEnabled(true);
    return t;
  }

 protected:
  virtual void OnUpdate(float factor, bool finished) = 0;
  // A Begin with no duration lands at once.
  void FinishIfInstant();

 private:
  void Finish();
  float factor_ = 0;
  float direction_ = 1;
  bool started_ = false;
  float delay_left_ = 0;
};

}  // namespace engine
