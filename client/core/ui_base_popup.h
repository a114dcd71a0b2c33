#pragma once
// UIBasePopup: the one generic message popup, pushed at start-up and reused for every message,
// with Yes/No buttons or a single Confirm button.
//
//   auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
//   popup->UpdateUI(kTEXT_SOMETHING, false);
//   popup->UpdateConfirmButton(kTEXT_CONFIRM, false, [] { ... });
//   popup->Show();

#include <functional>
#include <string>

#include "client/core/vt_object.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIBasePopup : public VtLayer {
 public:
  using Callback = std::function<void()>;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfMessage", &UIBasePopup::m_LabelOfMessage);
    t.Field("m_RootOfYesNo", &UIBasePopup::m_RootOfYesNo);
    t.Field("m_LabelOfYes", &UIBasePopup::m_LabelOfYes);
    t.Field("m_LabelOfNo", &UIBasePopup::m_LabelOfNo);
    t.Field("m_RootOfConfirm", &UIBasePopup::m_RootOfConfirm);
    t.Field("m_LabelOfConfirm", &UIBasePopup::m_LabelOfConfirm);
    t.Handler("OnBtnYes", &UIBasePopup::OnBtnYes);
    t.Handler("OnBtnNo", &UIBasePopup::OnBtnNo);
    t.Handler("OnBtnConfirm", &UIBasePopup::OnBtnConfirm);
  }

  // Starts hidden, takes the back key.
  void Initialization() override;
  // Hides the popup and both button groups; it stays registered.
  void DisposeObject() override;
  void Show() override;
  // Confirm when the Confirm group is up, else No; nothing while background touches are ignored.
  void OnEscapeEvent() override;

  // Virtual operations, in slot order.
  virtual void UpdateYesButton(int textCode, bool bundleText, Callback callback);
  virtual void UpdateYesButton(const std::string& text, Callback callback);
  virtual void UpdateNoButton(int textCode, bool bundleText, Callback callback);
  virtual void UpdateNoButton(const std::string& text, Callback callback);
  virtual void UpdateConfirmButton(int textCode, bool bundleText, Callback callback);
  virtual void OnBtnYes();
  virtual void OnBtnNo();
  virtual void OnBtnConfirm();

  // Sets the message and shows the popup. The button groups stay as earlier calls left them.
  void UpdateUI(const std::string& text);
  void UpdateUI(int textCode, bool bundleText);
  // The bundle text of the code, or the local one.
  [[nodiscard]] static std::string GetText(int textCode, bool bundleText);
  void SetIgnoreBackgroundTouch(bool flag) { m_bIgnoreBackgroundTouch = flag; }

  [[nodiscard]] std::string Message() const { return m_LabelOfMessage != nullptr ? m_LabelOfMessage->text() : ""; }
  [[nodiscard]] bool IsYesNoShown() const { return m_RootOfYesNo != nullptr && m_RootOfYesNo->activeSelf(); }
  [[nodiscard]] bool IsConfirmShown() const { return m_RootOfConfirm != nullptr && m_RootOfConfirm->activeSelf(); }

 protected:
  engine::UILabel* m_LabelOfMessage = nullptr;
  engine::SceneObject* m_RootOfYesNo = nullptr;
  engine::UILabel* m_LabelOfYes = nullptr;
  engine::UILabel* m_LabelOfNo = nullptr;
  engine::SceneObject* m_RootOfConfirm = nullptr;
  engine::UILabel* m_LabelOfConfirm = nullptr;
  Callback m_ActionOfConfirm;
  Callback m_ActionOfYes;
  Callback m_ActionOfNo;
  bool m_bIgnoreBackgroundTouch = false;

 private:
  static void SetButton(engine::SceneObject* group, engine::UILabel* label, const std::string& text,
                        Callback& slot, Callback callback);
  void Close(Callback& slot);
};

}  // namespace Vantor
