/*
 * Drives a reusable message popup: the Update calls fill in the message, button texts and
 * callbacks, and a button press plays a sound, hides the popup and runs the stored callback.
 * Closing hides both button groups, so the next message has to set its buttons again.
 */
#include "client/core/ui_base_popup.h"

#include "client/core/sound_manager.h"
#include "client/core/text_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIBasePopup, "UIBasePopup")

namespace Vantor {

void UIBasePopup::Initialization() {
  VtLayer::Initialization();
  DisposeObject();
  EscapeEvent = true;
  AwaitsAnswer = true;
}

// Also the reset between messages: the background-touch flag goes back to false and must be set
// again for a message that needs it. Stored callbacks are not cleared here.
void UIBasePopup::DisposeObject() {
  m_bIgnoreBackgroundTouch = false;
  if (m_RootOfYesNo != nullptr) m_RootOfYesNo->SetActive(false);
  if (m_RootOfConfirm != nullptr) m_RootOfConfirm->SetActive(false);
  Hide();
}

void UIBasePopup::Show() {
  VtLayer::Show();
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Popup);
}

std::string UIBasePopup::GetText(int textCode, bool bundleText) {
  auto& texts = TextManager::Instance();
  return bundleText ? texts.GetBundleText(textCode) : texts.GetLocalText({textCode});
}

void UIBasePopup::UpdateUI(const std::string& text) {
  if (m_LabelOfMessage != nullptr) m_LabelOfMessage->SetText(text);
  Show();
}

void UIBasePopup::UpdateUI(int textCode, bool bundleText) { UpdateUI(GetText(textCode, bundleText)); }

void UIBasePopup::SetButton(engine::SceneObject* group, engine::UILabel* label, const std::string& text,
                            Callback& slot, Callback callback) {
  // Yes and No share one group, so setting either shows both; set both for a question, or the
  // other keeps its earlier label and callback.
  if (group != nullptr) group->SetActive(true);
  if (label != nullptr) label->SetText(text);
  slot = std::move(callback);
}

void UIBasePopup::UpdateYesButton(int textCode, bool bundleText, Callback callback) {
  // Goes through the text overload, so a subclass that overrides that one is reached from both.
  UpdateYesButton(GetText(textCode, bundleText), std::move(callback));
}
void UIBasePopup::UpdateYesButton(const std::string& text, Callback callback) {
  SetButton(m_RootOfYesNo, m_LabelOfYes, text, m_ActionOfYes, std::move(callback));
}
void UIBasePopup::UpdateNoButton(int textCode, bool bundleText, Callback callback) {
  UpdateNoButton(GetText(textCode, bundleText), std::move(callback));
}
void UIBasePopup::UpdateNoButton(const std::string& text, Callback callback) {
  SetButton(m_RootOfYesNo, m_LabelOfNo, text, m_ActionOfNo, std::move(callback));
}
void UIBasePopup::UpdateConfirmButton(int textCode, bool bundleText, Callback callback) {
  SetButton(m_RootOfConfirm, m_LabelOfConfirm, GetText(textCode, bundleText), m_ActionOfConfirm,
            std::move(callback));
}

// Hides first, so the callback may show the popup again with a new message.
void UIBasePopup::Close(Callback& slot) {
  // The callback is moved out and the slot cleared before it runs, because it may store a new
  // callback in the same slot; clearing afterwards would wipe that one.
  Callback action = std::move(slot);
  slot = nullptr;
  DisposeObject();
  if (action) action();
}

void UIBasePopup::OnBtnYes() {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Confirm);
  Close(m_ActionOfYes);
}

void UIBasePopup::OnBtnNo() {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Cancel);
  Close(m_ActionOfNo);
}

void UIBasePopup::OnBtnConfirm() {
  SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Confirm);
  Close(m_ActionOfConfirm);
}

void UIBasePopup::OnEscapeEvent() {
  if (m_bIgnoreBackgroundTouch) return;
  // With neither group shown this falls to No, which closes the popup and runs a No callback if
  // one is stored.
  if (IsConfirmShown()) {
    OnBtnConfirm();
  } else {
    OnBtnNo();
  }
}

}  // namespace Vantor
