#pragma once
// TextInitializer: set in a screen template beside a label; when the screen is created it fills
// the label with its text number from the local or the bundle table, then removes itself.

#include "client/core/vt_object.h"
#include "platform/ui/label.h"

namespace Vantor {

class TextInitializer : public VtObject {
 public:
  static void Describe(engine::ComponentType<TextInitializer>& t) {
    t.Inherit<VtObject>();
    t.Field("m_Label", &TextInitializer::m_Label);
    t.Field("m_nTextCode", &TextInitializer::m_nTextCode);
    t.Field("m_bLocalText", &TextInitializer::m_bLocalText);
  }

  void Awake() override;

  engine::Ref<engine::UILabel> m_Label;
  int m_nTextCode = 0;
  bool m_bLocalText = false;
};

}  // namespace Vantor
