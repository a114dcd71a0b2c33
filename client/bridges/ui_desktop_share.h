#pragma once
// UIDesktopShare: the desktop's share sheet. Before a picture goes to a social service the player
// posts it, cancels, or makes it fail as a phone without network would. It answers once; closing
// it by the back key, or the stack being cleared, cancels.

#include <functional>
#include <string>

#include "client/core/vt_object.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIDesktopShare : public VtLayer {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Popup/UIDesktopShare";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfTitle", &UIDesktopShare::m_LabelOfTitle);
    t.Handler("OnBtnPost", &UIDesktopShare::OnBtnPost);
    t.Handler("OnBtnCancel", &UIDesktopShare::OnBtnCancel);
    t.Handler("OnBtnFail", &UIDesktopShare::OnBtnFail);
  }

  void Initialization() override;
  void DisposeObject() override;
  // A sheet that was already waiting cancels first.
  void Open(const std::string& service, std::function<void(engine::ShareChoice)> done);
  void OnBtnPost() { Answer(engine::ShareChoice::Post); }
  void OnBtnCancel() { Answer(engine::ShareChoice::Cancel); }
  void OnBtnFail() { Answer(engine::ShareChoice::Fail); }
  void OnEscapeEvent() override { OnBtnCancel(); }

  [[nodiscard]] std::string Title() const { return m_LabelOfTitle != nullptr ? m_LabelOfTitle->text() : ""; }

  // Installs this sheet as the one the desktop's social services ask.
  static void Install();

 private:
  void Answer(engine::ShareChoice choice);

  engine::UILabel* m_LabelOfTitle = nullptr;
  std::function<void(engine::ShareChoice)> m_Done;
};

}  // namespace Vantor
