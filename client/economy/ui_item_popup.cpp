/*
 * Fills a popup with a message, an item icon and a quantity, and reports how it was closed.
 * UpdateUI stores the callback, Close records the result and pops the layer, and DisposeObject
 * delivers that result.
 */
#include "client/economy/ui_item_popup.h"

#include "client/core/game_manager.h"
#include "client/core/text_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIItemPopup, "UIItemPopup")

namespace Vantor {
namespace {

// The search resumes behind the inserted value, so a value containing "{0}" cannot loop forever.
// "{0} / {0}" with 5 becomes "5 / 5".
std::string FillSlot(std::string text, const std::string& value) {
  for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) {
    text.replace(at, 3, value);
  }
  return text;
}

}  // namespace

void UIItemPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIItemPopup::DisposeObject() {
  VtLayer::DisposeObject();
  // Callback and result are taken out and reset before the call, so a repeated dispose reports
  // nothing more. If the popup is taken down without Close, the result is None.
  ResultCallback callback = std::move(m_ResultCallback);
  m_ResultCallback = nullptr;
  const kRESULT result = m_Result;
  m_Result = kRESULT::None;
  if (callback) callback(result);
}

void UIItemPopup::OnEscapeEvent() { Close(kRESULT::Escape); }

void UIItemPopup::UpdateUI(const std::string& message, int itemCode, int qty, ResultCallback callback) {
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText(message);
  if (m_LabelOfQTY != nullptr) m_LabelOfQTY->SetText("x " + std::to_string(qty));
  SetIcon(itemCode);
  m_ResultCallback = std::move(callback);
}

void UIItemPopup::UpdateUI(int messageCode, int qtyCode, int itemCode, int qty, ResultCallback callback) {
  const TextManager& texts = TextManager::Instance();
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText(texts.GetBundleText(messageCode));
  if (m_LabelOfQTY != nullptr) {
    m_LabelOfQTY->SetText(FillSlot(texts.GetBundleText(qtyCode), std::to_string(qty)));
  }
  SetIcon(itemCode);
  m_ResultCallback = std::move(callback);
}

void UIItemPopup::SetIcon(int itemCode) {
  if (m_SpriteOfIcon == nullptr) return;
  // The sprite name is built from the item code: 2000 gives "ITEM_2000".
  m_SpriteOfIcon->SetSpriteName("ITEM_" + std::to_string(itemCode));
  m_SpriteOfIcon->MakePixelPerfect();
}

void UIItemPopup::Close(kRESULT result) {
  if (m_bClosed) return;  // a second touch in the closing frame
  // Nothing here sets this back, so an instance accepts one close. It is set before the Pop so
  // that a later touch cannot replace the recorded result.
  m_bClosed = true;
  m_Result = result;
  GameManager::Instance().Pop<UIItemPopup>();
}

}  // namespace Vantor
