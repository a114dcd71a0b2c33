#pragma once
// UIMailPopup: one mail's detail (its message, remaining life and rewards; collect, then delete)
// or the collect-all dialog over several mails. Rewards of the mails shown are summed per item
// code; collecting sends them in one request and, once the server has answered, toasts the
// clovers and keys received.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/user_records.h"
#include "client/economy/mail_rules.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIMailAttachItem;

class UIMailPopup : public VtLayer {
 public:
  VT_MEMBER_ENUM(kSTATE, None, ObtainAttach, Detail)
  static constexpr float kOBTAIN_TOAST_DELAY = 0.25F;
  static constexpr float kSLOT_CELL_WIDTH = 143;
  static constexpr float kSLOT_X_POSITION = -40;
  static constexpr int kTEXT_EXPIRES_IN = 610006;
  static constexpr int kTEXT_OBTAIN_ALL = 610012;
  static constexpr int kTEXT_DELETE = 610005;
  static constexpr int kTEXT_CLOVER_TOAST = 50001;
  static constexpr int kTEXT_KEY_TOAST = 50002;
  static constexpr int kTEXT_COLLECT_FIRST = 50007;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfTitle", &UIMailPopup::m_LabelOfTitle);
    t.Field("m_LabelOfExpire", &UIMailPopup::m_LabelOfExpire);
    t.Field("m_RootOfAttach", &UIMailPopup::m_RootOfAttach);
    t.Field("m_LabelOfCancelBtn", &UIMailPopup::m_LabelOfCancelBtn);
    t.Handler("OnBtnConfirm", &UIMailPopup::OnBtnConfirm);
    t.Handler("OnBtnCancel", &UIMailPopup::OnBtnCancel);
  }

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;

  void UpdateUI(kSTATE state, std::vector<MAIL_DATA> mails);
  void OnBtnConfirm();
  void OnBtnCancel();

  [[nodiscard]] kSTATE State() const { return m_State; }
  [[nodiscard]] bool IsAttachShown() const { return m_RootOfAttach != nullptr && m_RootOfAttach->activeSelf(); }
  [[nodiscard]] const MailRules::RewardMap& Rewards() const { return m_DicOfAttackItem; }
  [[nodiscard]] const std::vector<UIMailAttachItem*>& Items() const { return m_ListOfAttachItem; }

 private:
  void UpdateAttach();
  void UpdateLeftBtn();
  void ObtainResult();
  void ReturnItems();
  void Close();

  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfExpire = nullptr;
  engine::SceneObject* m_RootOfAttach = nullptr;
  engine::UILabel* m_LabelOfCancelBtn = nullptr;
  kSTATE m_State = kSTATE::None;
  std::vector<MAIL_DATA> m_ArrMailData;
  std::vector<UIMailAttachItem*> m_ListOfAttachItem;
  MailRules::RewardMap m_DicOfAttackItem;
};

}  // namespace Vantor
