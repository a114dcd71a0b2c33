#pragma once
// UIItemPopup: asks whether to spend an amount of one item (clovers for a choice or a heart,
// hearts for a bad ending's way back). It lives from its push to its first close and reports once
// how it closed: Confirm, Cancel, or Escape for the back key (on which callers do nothing).

#include <functional>
#include <string>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIItemPopup : public VtLayer {
 public:
  VT_MEMBER_ENUM(kRESULT, None, Confirm, Cancel, Escape)
  using ResultCallback = std::function<void(kRESULT)>;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfTitle", &UIItemPopup::m_LabelOfTitle);
    t.Field("m_LabelOfQTY", &UIItemPopup::m_LabelOfQTY);
    t.Field("m_SpriteOfIcon", &UIItemPopup::m_SpriteOfIcon);
    t.Handler("OnTouchConfirm", &UIItemPopup::OnTouchConfirm);
    t.Handler("OnTouchCancel", &UIItemPopup::OnTouchCancel);
  }

  // Takes the back key.
  void Initialization() override;
  // Reports the result once, after the popup has left the stack (so the callback may push it again).
  void DisposeObject() override;
  void OnEscapeEvent() override;

  // The message as given; the quantity as "x {qty}".
  void UpdateUI(const std::string& message, int itemCode, int qty, ResultCallback callback);
  // The bundle texts of the message and of the quantity format ("{0}" takes the quantity).
  void UpdateUI(int messageCode, int qtyCode, int itemCode, int qty, ResultCallback callback);

  void OnTouchConfirm() { Close(kRESULT::Confirm); }
  void OnTouchCancel() { Close(kRESULT::Cancel); }

  [[nodiscard]] std::string Title() const { return m_LabelOfTitle != nullptr ? m_LabelOfTitle->text() : ""; }
  [[nodiscard]] std::string Quantity() const { return m_LabelOfQTY != nullptr ? m_LabelOfQTY->text() : ""; }
  [[nodiscard]] std::string Icon() const {
    return m_SpriteOfIcon != nullptr ? m_SpriteOfIcon->spriteName() : "";
  }

 private:
  void SetIcon(int itemCode);
  void Close(kRESULT result);

  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfQTY = nullptr;
  engine::UISprite* m_SpriteOfIcon = nullptr;
  ResultCallback m_ResultCallback;
  kRESULT m_Result = kRESULT::None;
  bool m_bClosed = false;
};

}  // namespace Vantor
