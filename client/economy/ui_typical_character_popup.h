/*
 * Holds a question label and the code of the character being asked about, with the change and
 * close buttons bound by name in Describe.
 */
#pragma once
// UITypicalCharacterPopup: asks whether to put an owned character in the lobby.

#include "client/core/vt_object.h"
#include "platform/ui/label.h"

namespace Vantor {

class UITypicalCharacterPopup : public VtLayer {
 public:
  static constexpr int kTEXT_QUESTION = 51050;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Label", &UITypicalCharacterPopup::m_Label);
    t.Handler("OnBtnChange", &UITypicalCharacterPopup::OnBtnChange);
    // The close button and the escape key share one handler, so both leave without sending a
    // request.
    t.Handler("OnBtnClose", &UITypicalCharacterPopup::OnEscapeEvent);
  }

  void Initialization() override;
  void OnEscapeEvent() override;
  void UpdateUI(int charCode);
  void OnBtnChange();

  [[nodiscard]] int CharCode() const { return m_CharCode; }

 private:
  engine::UILabel* m_Label = nullptr;
  // Stays 0 until UpdateUI, which therefore has to come before OnBtnChange.
  int m_CharCode = 0;
};

}  // namespace Vantor
