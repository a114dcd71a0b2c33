/*
 * Declares the mail list and the two pooled pieces it and the mail popup are built from. UIMail
 * takes slots from PoolManager, fills them with UpdateUI and keeps them in m_List until
 * ReturnSlots hands them back. The Describe functions bind template names to members and handlers,
 * so their strings must match the templates. Widgets that are not bound stay null, and the code
 * checks for that before use.
 */
#pragma once
// The mail box: UIMail (the list, pushed from the lobby), UIMailSlot (one mail: title, read
// state, remaining life) and UIMailAttachItem (one reward of the popup's reward row). Opening the
// box first deletes dead mails; the list shows the newest mail on top.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/user_records.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIMailSlot;

// The list layer. Its window stays hidden from Initialization until the clean-up reply, and
// UpdateMailList may be called again at any time after that to redraw it.
class UIMail : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh)
  static constexpr int kTEXT_COUNT = 610007;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_RootOfPopup", &UIMail::m_RootOfPopup);
    t.Field("m_ScrollView", &UIMail::m_ScrollView);
    t.Field("m_Grid", &UIMail::m_Grid);
    t.Field("m_RootOfEmpty", &UIMail::m_RootOfEmpty);
    t.Field("m_LabelOfCount", &UIMail::m_LabelOfCount);
    t.Handler("OnBtnObtainAll", &UIMail::OnBtnObtainAll);
    t.Handler("OnBtnRemoveAll", &UIMail::OnBtnRemoveAll);
    // The close button and the back key share one handler.
    t.Handler("OnBtnClose", &UIMail::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  // Wraps the enum in a NotifyCode so that both overloads end in the same handling.
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void OnEscapeEvent() override;

  void UpdateMailList();
  void OnBtnObtainAll();
  void OnBtnRemoveAll();

  // The pointers hold until the next UpdateMailList or DisposeObject, which return the slots to
  // the pool.
  [[nodiscard]] const std::vector<UIMailSlot*>& Slots() const { return m_List; }
  // Without a bound popup root the window counts as shown, so refreshes still work.
  [[nodiscard]] bool IsWindowShown() const { return m_RootOfPopup == nullptr || m_RootOfPopup->activeSelf(); }

 private:
  // Gives every slot back to the pool and leaves m_List empty; called before a rebuild and on
  // closing.
  void ReturnSlots();

  engine::SceneObject* m_RootOfPopup = nullptr;
  engine::UIScrollView* m_ScrollView = nullptr;
  engine::UIGrid* m_Grid = nullptr;
  engine::SceneObject* m_RootOfEmpty = nullptr;
  engine::UILabel* m_LabelOfCount = nullptr;
  // Slots borrowed from the pool, in the order of the user's mail records; the grid sorts them by
  // name instead.
  std::vector<UIMailSlot*> m_List;
};

// A pooled row for one mail. After DisposeObject it may be handed out again for a different mail,
// so UpdateUI sets its title, icon and remaining life anew.
class UIMailSlot : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_SpriteOfIcon", &UIMailSlot::m_SpriteOfIcon);
    t.Field("m_LabelOfTitle", &UIMailSlot::m_LabelOfTitle);
    t.Field("m_LabelOfExpire", &UIMailSlot::m_LabelOfExpire);
    t.Handler("OnBtnShow", &UIMailSlot::OnBtnShow);
  }

  void UpdateUI(const MAIL_DATA& mail);
  void OnBtnShow();
  void DisposeObject() override;

  [[nodiscard]] const MAIL_DATA& Mail() const { return m_MailData; }
  // Empty while the label is hidden, as it is for InApp mails.
  [[nodiscard]] std::string Expire() const {
    return m_LabelOfExpire != nullptr && m_LabelOfExpire->gameObject().activeSelf() ? m_LabelOfExpire->text() : "";
  }

 private:
  // Chooses the icon from m_MailData, so the copy must be updated first.
  void UpdateIcon();

  engine::UISprite* m_SpriteOfIcon = nullptr;
  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfExpire = nullptr;
  MAIL_DATA m_MailData;  // a copy: the merge replaces the user's list
};

// A pooled reward icon with its quantity. UIMailPopup borrows these for its reward row and returns
// them through DisposeObject.
class UIMailAttachItem : public VtObject {
 public:
  static constexpr int kTEXT_QTY = 610008;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_SpriteOfIcon", &UIMailAttachItem::m_SpriteOfIcon);
    t.Field("m_LabelOfQTY", &UIMailAttachItem::m_LabelOfQTY);
  }

  void UpdateUI(int itemCode, int qty);
  void DisposeObject() override;

  [[nodiscard]] std::string Quantity() const { return m_LabelOfQTY != nullptr ? m_LabelOfQTY->text() : ""; }
  [[nodiscard]] std::string Icon() const { return m_SpriteOfIcon != nullptr ? m_SpriteOfIcon->spriteName() : ""; }

 private:
  engine::UISprite* m_SpriteOfIcon = nullptr;
  engine::UILabel* m_LabelOfQTY = nullptr;
};

}  // namespace Vantor
