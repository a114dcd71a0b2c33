#pragma once
// The tweens: alpha (of the widget, else the panel, on the same object), local position, local
// scale and widget colour. Each goes from `from` to `to`; Begin starts one from the present value.

#include "platform/scene/math.h"
#include "platform/ui/tweener.h"

namespace engine {

class TweenAlpha : public UITweener {
 public:
  static void Describe(ComponentType<TweenAlpha>& t);
  float from = 1;
  float to = 1;
  [[nodiscard]] float value() const;
  void SetValue(float a);
  static TweenAlpha* Begin(SceneObject& o, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool finished) override;
};

class TweenPosition : public UITweener {
 public:
  static void Describe(ComponentType<TweenPosition>& t);
  Vec3 from;
  Vec3 to;
  static TweenPosition* Begin(SceneObject& o, float duration, Vec3 position);

 protected:
  void OnUpdate(float factor, bool finished) override;
};

class TweenScale : public UITweener {
 public:
  static void Describe(ComponentType<TweenScale>& t);
  Vec3 from = Vec3::One();
  Vec3 to = Vec3::One();
  static TweenScale* Begin(SceneObject& o, float duration, Vec3 scale);

 protected:
  void OnUpdate(float factor, bool finished) override;
};

class TweenColor : public UITweener {
 public:
  static void Describe(ComponentType<TweenColor>& t);
  Color from = Color::White();
  Color to = Color::White();
  static TweenColor* Begin(SceneObject& o, float duration, Color color);

 protected:
  void OnUpdate(float factor, bool finished) override;
};

}  // namespace engine
