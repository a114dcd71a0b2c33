#pragma once
// UITweenAlpha: fades a widget's alpha from m_fFrom to m_fTo over m_fDuring seconds of game time,
// once, looping or back and forth. ResetToPlay restarts it and waits m_fStartDelay first; a tween
// never reset starts on its first frame. A Once tween disables itself at the end.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/widget.h"

namespace Vantor {

class UITweenAlpha : public VtObject {
 public:
  VT_MEMBER_ENUM(kTYPE, Once, Loop, PingPong)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_fTo", &UITweenAlpha::m_fTo);
    t.Field("m_fFrom", &UITweenAlpha::m_fFrom);
    engine::EnumField(t, "m_Type", &UITweenAlpha::m_Type, {"Once", "Loop", "PingPong"});
    t.Field("m_fDuring", &UITweenAlpha::m_fDuring);
    t.Field("m_fStartDelay", &UITweenAlpha::m_fStartDelay);
    t.Field("m_Widget", &UITweenAlpha::m_Widget);
  }

  float m_fTo = 1;
  float m_fFrom = 0;
  kTYPE m_Type = kTYPE::Once;
  float m_fDuring = 1;
  float m_fStartDelay = 0;
  engine::UIWidget* m_Widget = nullptr;
  float m_fPlayTime = 0;
  bool m_bReverse = false;
  bool m_bEndStartDelay = false;  // the start delay is still being waited for

  [[nodiscard]] float From() const { return m_fFrom; }
  void SetFrom(float v) { m_fFrom = v; }
  [[nodiscard]] float To() const { return m_fTo; }
  void SetTo(float v) { m_fTo = v; }
  [[nodiscard]] float During() const { return m_fDuring; }
  void SetDuring(float v) { m_fDuring = v; }
  [[nodiscard]] float StartDelay() const { return m_fStartDelay; }
  void SetStartDelay(float v) { m_fStartDelay = v; }

  void ResetToPlay();
  void Update() override;
};

}  // namespace Vantor
