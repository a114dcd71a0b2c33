#pragma once
// UIFade: darkens the screen from clear to opaque over kDURING seconds, then pops itself; the
// dispose callback given at push runs then.

#include <functional>

#include "client/core/vt_object.h"
#include "platform/ui/basic_sprite.h"

class UIFade : public Vantor::VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_SpriteBG", &UIFade::m_SpriteBG);
  }

  static constexpr float kDURING = 1.5F;

  void Initialization() override;
  void DisposeObject() override;
  void Update() override;

  [[nodiscard]] float Alpha() const { return m_SpriteBG != nullptr ? m_SpriteBG->alpha() : 0; }

  std::function<void()> m_Callback;

 private:
  engine::UIBasicSprite* m_SpriteBG = nullptr;
  float m_During = kDURING;
  float m_RemainTime = kDURING;
  bool m_bPopped = false;
};
