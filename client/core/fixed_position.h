#pragma once
// FixedPosition shifts an object to the top or bottom edge of a device taller than the design by
// the game manager's letterbox offset; FixedRatio scales an object by the game manager's ratio.
// Each makes its one adjustment at creation (FixedPosition only when kAUTOMATIC_START is set, or
// when asked) and then removes itself.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/enum_field.h"

namespace Vantor {

class FixedPosition : public VtObject {
 public:
  VT_MEMBER_ENUM(kTYPE, None, Top, Bottom)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    engine::EnumField(t, "m_Type", &FixedPosition::m_Type, {"None", "Top", "Bottom"});
    t.Field("kAUTOMATIC_START", &FixedPosition::kAUTOMATIC_START);
  }

  kTYPE m_Type = kTYPE::None;
  bool kAUTOMATIC_START = false;

  void UpdatePosition();
  void UpdatePosition(kTYPE type);
  void Awake() override;

 private:
  bool done_ = false;
};

class FixedRatio : public VtObject {
 public:
  void Awake() override;
};

}  // namespace Vantor
