#pragma once
// UIInputNickName: asks for the player's nickname. The first nickname (the talk box needs it for a
// line) cannot be skipped; a rename (from the profile page, after Notify(Change)) can.

#include <string>

#include "client/core/vt_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIInputNickName : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Change)
  static constexpr const char* kFORBIDDEN = "[]{},#-:/<>";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Label", &UIInputNickName::m_Label);
    t.Field("m_Input", &UIInputNickName::m_Input);
    t.Handler("OnBtnSubmit", &UIInputNickName::OnSubmitEvent);
    t.Handler("OnBtnClose", &UIInputNickName::OnEscapeEvent);
  }

  void Initialization() override;
  void Notify(const NotifyCode& code) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  void OnBtnSubmit(const std::string& text);
  // Not empty, none of kFORBIDDEN, and at most the VALUE table's length in UTF-16 code units.
  [[nodiscard]] static bool IsValied(const std::string& text);
  [[nodiscard]] bool IsFirstInput() const { return m_bFirstInput; }

 private:
  // The input's submit event (also the OK button): submits what is typed.
  void OnSubmitEvent();

  engine::UILabel* m_Label = nullptr;
  engine::UIInput* m_Input = nullptr;
  bool m_bFirstInput = true;
  bool m_bPausedStory = false;
  bool m_bSending = false;
};

}  // namespace Vantor
