#pragma once
// UITouchEffect: the small pooled burst shown where the player touches. Its animation's end event
// returns it to the pool.

#include "client/core/vt_object.h"
#include "platform/ui/animation.h"

class UITouchEffect : public Vantor::VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_Animation", &UITouchEffect::m_Animation);
    t.Handler("END_ANIMATION", &UITouchEffect::EndAnimation);
  }

  // Shows and plays the burst from its start.
  void Show() override;
  void EndAnimation() { DisposeObject(); }
  // Back to the pool.
  void DisposeObject() override;

 private:
  engine::Animation* m_Animation = nullptr;
};
