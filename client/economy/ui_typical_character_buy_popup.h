#pragma once
// UITypicalCharacterBuyPopup: a character the player does not own, to buy (owned, with intimacy and
// outfits) or only to put in the lobby for a smaller fee. The change is greyed out for the
// character already in the lobby.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/label.h"
#include "platform/ui/widget.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UITypicalCharacterBuyPopup : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, DisableChangeButton)

  // Bundle texts: the price format, the change question, and the buy questions.
  static constexpr int kTEXT_PRICE = 51312;
  static constexpr int kTEXT_CHANGE_QUESTION = 51047;
  static constexpr int kTEXT_BUY_QUESTION = 51048;
  static constexpr int kTEXT_BUY_FIRST_QUESTION = 51052;
  static constexpr float kPORTRAIT_DROP = 700;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Textures", &UITypicalCharacterBuyPopup::m_Textures);
    t.Field("m_LabelOfChange", &UITypicalCharacterBuyPopup::m_LabelOfChange);
    t.Field("m_LabelOfBuy", &UITypicalCharacterBuyPopup::m_LabelOfBuy);
    t.Field("m_LabelOfChangePrice", &UITypicalCharacterBuyPopup::m_LabelOfChangePrice);
    t.Field("m_LabelOfBuyPrice", &UITypicalCharacterBuyPopup::m_LabelOfBuyPrice);
    t.Field("m_SpriteOfChangeButton", &UITypicalCharacterBuyPopup::m_SpriteOfChangeButton);
    t.Handler("OnBtnChange", &UITypicalCharacterBuyPopup::OnBtnChange);
    t.Handler("OnBtnBuy", &UITypicalCharacterBuyPopup::OnBtnBuy);
    t.Handler("OnBtnClose", &UITypicalCharacterBuyPopup::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void OnEscapeEvent() override;

  void UpdateUI(int charCode);
  void OnBtnChange();
  void OnBtnBuy();

  [[nodiscard]] int CharCode() const { return m_CharCode; }
  [[nodiscard]] bool IsChangeDisabled() const { return m_IsDisableChangeButton; }

 private:
  // Asks `question` and, on Yes, spends `price` clovers through `send`.
  void Confirm(int question, int price, void (*send)(int charCode, int price));

  std::vector<engine::UITexture*> m_Textures;
  engine::UILabel* m_LabelOfChange = nullptr;
  engine::UILabel* m_LabelOfBuy = nullptr;
  engine::UILabel* m_LabelOfChangePrice = nullptr;
  engine::UILabel* m_LabelOfBuyPrice = nullptr;
  engine::UIWidget* m_SpriteOfChangeButton = nullptr;
  int m_CharCode = 0;
  bool m_IsDisableChangeButton = false;
};

}  // namespace Vantor
