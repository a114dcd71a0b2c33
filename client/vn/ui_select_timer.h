#pragma once
// UISelectTimer: the countdown bar of a timed choice. Near the end it has the buttons shake; at the
// end it has the choice screen pick for the player and hides.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UISelectTimer : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, EnableTutorialMode, DisableTutorialMode)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("kSHAKE_BELOW_THE_RATE", &UISelectTimer::kSHAKE_BELOW_THE_RATE);
    t.Field("m_SpriteOfBar", &UISelectTimer::m_SpriteOfBar);
  }

  void Initialization() override;
  void Notify(const NotifyCode& code) override;
  void SetTime(float seconds);
  void Update() override;

  [[nodiscard]] float Elapsed() const { return m_Time; }
  [[nodiscard]] bool IsPaused() const { return m_Pause; }

  float kSHAKE_BELOW_THE_RATE = 0.2f;

 private:
  engine::UISprite* m_SpriteOfBar = nullptr;
  float m_Time = 0;
  bool m_IsShake = false;
  float m_LimitTime = 0;
  bool m_Pause = false;
};

}  // namespace Vantor
