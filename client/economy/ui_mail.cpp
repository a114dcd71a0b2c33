/*
 * Runs the mail list, its pooled slots and the pooled reward icons of the mail popup. Opening the
 * list requests a clean-up, and its callback reveals the window and builds slots from the user's
 * MAIL records. A slot keeps a copy of its mail, asks the server to open it when touched and then
 * pushes UIMailPopup; the collect-all button pushes the same popup with several mails. Slots and
 * icons must go back through DisposeObject, which returns them to PoolManager.
 */
#include "client/economy/ui_mail.h"

#include <cstdio>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/mail_rules.h"
#include "client/economy/ui_mail_popup.h"
#include "client/net/network_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIMail, "UIMail")
VT_REGISTER_COMPONENT(Vantor::UIMailSlot, "UIMailSlot")
VT_REGISTER_COMPONENT(Vantor::UIMailAttachItem, "UIMailAttachItem")

namespace Vantor {

// ---- the list ----

void UIMail::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  // The pool is created once per type, so reopening the box does not make a second one.
  if (!PoolManager::Instance().HasType<UIMailSlot>())
    PoolManager::Instance().Create<UIMailSlot>(Constants::kPREFAB_UI_MAIL_SLOT, 1);
  if (m_RootOfPopup != nullptr) m_RootOfPopup->SetActive(false);
  // The reply may come after the box has been closed; the Ref lets the callback notice that.
  engine::Ref<UIMail> self(this);
  // A failed clean-up leaves the box closed; the back key still leaves it.
  NetworkManager::Instance().ReqClearMail([self] {
    if (!self) return;
    if (self->m_RootOfPopup != nullptr) self->m_RootOfPopup->SetActive(true);
    self->UpdateMailList();
  });
}

void UIMail::ReturnSlots() {
  // The list is moved out first, so m_List is already empty while the slots are being disposed.
  const std::vector<UIMailSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UIMailSlot* slot : slots) slot->DisposeObject();
}

// Rebuilds the list from scratch: old slots go back to the pool before new ones are taken, so they
// can be used again.
void UIMail::UpdateMailList() {
  ReturnSlots();
  const auto& mails = DataManager::Instance().UserData().MAIL;
  engine::Transform* parent = m_Grid != nullptr ? &m_Grid->transform() : CacheTransform();
  std::size_t left = mails.size();
  for (const MAIL_DATA& mail : mails) {
    auto* slot = PoolManager::Instance().Pop<UIMailSlot>(parent);
    // If the pool yields nothing the list stays shorter, and the count below shows the slots made
    // rather than the mails held.
    if (slot == nullptr) break;
    slot->UpdateUI(mail);
    // The grid orders by name: the mail added last comes first.
    char name[16];
    // The number counts down: with 12 mails the first is named "012" and the last "001". The zero
    // padding makes name order match number order.
    std::snprintf(name, sizeof name, "%03zu", left--);
    slot->gameObject().SetName(name);
    m_List.push_back(slot);
  }
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
  if (m_Grid != nullptr) m_Grid->Reposition();
  if (m_LabelOfCount != nullptr) {
    const int capacity = DataManager::Instance().GetValue(Constants::kIVALUE_MAIL_MAX_COUNT);
    m_LabelOfCount->SetText(FormatText(TextManager::Instance().GetBundleText(kTEXT_COUNT),
                                       {std::to_string(m_List.size()), std::to_string(capacity)}));
  }
  if (m_RootOfEmpty != nullptr) m_RootOfEmpty->SetActive(m_List.empty());
}

void UIMail::Notify(const NotifyCode& code) {
  // While the window is hidden a refresh is ignored; the clean-up callback builds the list when it
  // reveals the window.
  if (code.To<kNOTIFY>() == kNOTIFY::Refresh && IsWindowShown()) UpdateMailList();
}

// Collects from the slots on show and copies their mails, so the popup does not depend on slots
// that a refresh may recycle.
void UIMail::OnBtnObtainAll() {
  std::vector<MAIL_DATA> mails;
  for (const UIMailSlot* slot : m_List) {
    if (MailRules::HasUncollected(slot->Mail())) mails.push_back(slot->Mail());
  }
  if (mails.empty()) return;
  if (auto* popup = GameManager::Instance().Push<UIMailPopup>(Constants::kPREFAB_UI_MAIL_POPUP))
    popup->UpdateUI(UIMailPopup::kSTATE::ObtainAttach, std::move(mails));
}

void UIMail::OnBtnRemoveAll() {
  std::vector<MAIL_DATA> mails;
  for (const MAIL_DATA& mail : DataManager::Instance().UserData().MAIL) {
    // Removes mails already collected, and mails without rewards once opened. An opened mail with
    // rewards still waiting stays, and so does an unread one without rewards.
    if (mail.OBTAIN_DT != 0 || (mail.REWARD.empty() && mail.OPEN_DT != 0)) mails.push_back(mail);
  }
  // No request is sent for an empty selection.
  if (!mails.empty()) NetworkManager::Instance().ReqDeleteMail(mails, {});
}

void UIMail::OnEscapeEvent() { GameManager::Instance().Pop<UIMail>(); }

void UIMail::DisposeObject() {
  // Slots go back to the pool before the layer itself is taken down.
  ReturnSlots();
  VtLayer::DisposeObject();
}

// ---- one mail ----

void UIMailSlot::UpdateUI(const MAIL_DATA& mail) {
  m_MailData = mail;
  const DataManager& dm = DataManager::Instance();
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText("[000000]" + dm.GetMailTitle(mail) + "[-]");
  UpdateIcon();
  if (m_LabelOfExpire != nullptr) {
    const bool purchase = mail.TYPE == kMAIL_TYPE::InApp;
    // Set both ways because a recycled slot may last have shown the other kind of mail.
    m_LabelOfExpire->gameObject().SetActive(!purchase);
    if (!purchase)
      m_LabelOfExpire->SetText(MailRules::RemainText(NetworkManager::Instance().GetMailRemainTime(mail)));
  }
  Show();
}

void UIMailSlot::UpdateIcon() {
  if (m_SpriteOfIcon == nullptr) return;
  // Collecting counts as reading, even when OPEN_DT is still 0.
  const bool read = m_MailData.OPEN_DT != 0 || m_MailData.OBTAIN_DT != 0;
  m_SpriteOfIcon->SetSpriteName(read ? "letter_11" : "letter_13");
}

void UIMailSlot::OnBtnShow() {
  // The id is copied because this slot may be cleared or given another mail before the reply
  // arrives.
  const std::int64_t id = m_MailData.MAIL_ID;
  engine::Ref<UIMailSlot> self(this);
  NetworkManager::Instance().ReqOpenMail(m_MailData, [self, id] {
    // The record is looked up again after the reply; if the mail is gone, no popup opens.
    const MAIL_DATA* fresh = DataManager::Instance().GetMailData(id);
    if (fresh == nullptr) return;
    // The slot is updated only if it still exists and still holds the same mail. The popup below
    // opens either way.
    if (self && self->m_MailData.MAIL_ID == id) {
      self->m_MailData = *fresh;
      self->UpdateIcon();
    }
    if (auto* popup = GameManager::Instance().Push<UIMailPopup>(Constants::kPREFAB_UI_MAIL_POPUP))
      popup->UpdateUI(UIMailPopup::kSTATE::Detail, {*fresh});
  });
}

void UIMailSlot::DisposeObject() {
  // Clears the copy before pooling; a late open reply then no longer matches by id.
  m_MailData = {};
  VtObject::DisposeObject();
  PoolManager::Instance().Push<UIMailSlot>(this);
}

// ---- one reward ----

void UIMailAttachItem::UpdateUI(int itemCode, int qty) {
  if (m_SpriteOfIcon != nullptr) {
    m_SpriteOfIcon->SetSpriteName("ITEM_" + std::to_string(itemCode));
    // Sized after the sprite is chosen, since the size depends on it.
    m_SpriteOfIcon->MakePixelPerfect();
  }
  if (m_LabelOfQTY != nullptr)
    m_LabelOfQTY->SetText(FormatText(TextManager::Instance().GetBundleText(kTEXT_QTY), {std::to_string(qty)}));
  Show();
}

void UIMailAttachItem::DisposeObject() {
  VtObject::DisposeObject();
  // Returned last, once the base class has finished with the object.
  PoolManager::Instance().Push<UIMailAttachItem>(this);
}

}  // namespace Vantor
