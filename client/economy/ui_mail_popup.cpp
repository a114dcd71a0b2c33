/*
 * Shows either one mail in detail or the summed rewards of several, and sends the collect and
 * delete requests. UpdateUI stores the state and the mails; UpdateAttach then derives the reward
 * map and the icon row from them. Confirm sends that map with the mails, and ObtainResult shows
 * toasts and either refreshes the detail view or closes and notifies UIMail. Replies may arrive
 * after the popup is gone, so callbacks hold a Ref and check it.
 */
#include "client/economy/ui_mail_popup.h"

#include "client/bridges/bridge_hooks.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/ui_mail.h"
#include "client/net/network_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIMailPopup, "UIMailPopup")

namespace Vantor {
namespace {

std::string BundleText(int code) { return TextManager::Instance().GetBundleText(code); }

void Toast(int code) {
  // No toast is shown when the pool yields none.
  if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(code, 0, false);
}

}  // namespace

void UIMailPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  if (!PoolManager::Instance().HasType<UIMailAttachItem>())
    PoolManager::Instance().Create<UIMailAttachItem>(Constants::kPREFAB_UI_MAIL_ATTACH_ITEM, 1);
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Popup);
}

void UIMailPopup::UpdateUI(kSTATE state, std::vector<MAIL_DATA> mails) {
  m_State = state;
  m_ArrMailData = std::move(mails);
  // An empty list is treated as not being a detail view, so front() is never called on it here.
  const bool detail = state == kSTATE::Detail && !m_ArrMailData.empty();
  const std::string title =
      detail ? DataManager::Instance().GetMailMessage(m_ArrMailData.front()) : BundleText(kTEXT_OBTAIN_ALL);
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText("[000000]" + title + "[-]");
  if (m_LabelOfExpire != nullptr) {
    const bool shown = detail && m_ArrMailData.front().TYPE != kMAIL_TYPE::InApp;
    // Set both ways, because UpdateUI may follow a call that left the label in the other state.
    m_LabelOfExpire->gameObject().SetActive(shown);
    if (shown) {
      const double left = NetworkManager::Instance().GetMailRemainTime(m_ArrMailData.front());
      m_LabelOfExpire->SetText(BundleText(kTEXT_EXPIRES_IN) + MailRules::RemainText(left));
    }
  }
  // Both calls read m_State and m_ArrMailData, so those are set first.
  UpdateAttach();
  UpdateLeftBtn();
  Show();
}

// Rebuilds the reward map and its icons. It runs again after a collect, when the fresh OBTAIN_DT
// empties the row.
void UIMailPopup::UpdateAttach() {
  ReturnItems();
  m_DicOfAttackItem.clear();
  // A collected mail in detail view shows no rewards although its record may still list them.
  const bool collected = m_State == kSTATE::Detail && !m_ArrMailData.empty() && m_ArrMailData.front().OBTAIN_DT != 0;
  if (!collected) {
    std::vector<const MAIL_DATA*> shown;
    for (const MAIL_DATA& mail : m_ArrMailData) shown.push_back(&mail);
    m_DicOfAttackItem = MailRules::SumRewards(shown);
  }
  // m_DicOfAttackItem keeps the full sums for the request and the toasts; this reduced copy is
  // only for drawing.
  const MailRules::RewardMap row = MailRules::ShownRewards(m_DicOfAttackItem, DataManager::Instance());
  const auto n = static_cast<float>(row.size());
  engine::Transform* parent = m_RootOfAttach != nullptr ? &m_RootOfAttach->transform() : CacheTransform();
  for (std::size_t i = 0; i < row.size(); ++i) {
    auto* item = PoolManager::Instance().Pop<UIMailAttachItem>(parent);
    if (item == nullptr) break;
    item->UpdateUI(row[i].first, row[i].second);
    // Centres the row around kSLOT_X_POSITION: three icons sit at -1, 0 and +1 cell widths from
    // it, two at -0.5 and +0.5.
    const float x = kSLOT_X_POSITION + (-(n - 1) / 2 * kSLOT_CELL_WIDTH) + kSLOT_CELL_WIDTH * static_cast<float>(i);
    item->transform().localPosition = {x, 0, 0};
    m_ListOfAttachItem.push_back(item);
  }
  // Depends on the icons actually placed, not on the size of the map.
  if (m_RootOfAttach != nullptr) m_RootOfAttach->SetActive(!m_ListOfAttachItem.empty());
}

// The left button deletes in detail view and cancels otherwise; OnBtnCancel makes the same
// distinction.
void UIMailPopup::UpdateLeftBtn() {
  if (m_LabelOfCancelBtn == nullptr) return;
  m_LabelOfCancelBtn->SetText(m_State == kSTATE::Detail ? BundleText(kTEXT_DELETE)
                                                        : TextManager::Instance().GetText(Constants::kTEXT_CANCEL));
}

void UIMailPopup::OnBtnConfirm() {
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Confirm);
  // With no rewards on show, confirming just closes the popup.
  if (!IsAttachShown()) {
    Close();
    return;
  }
  engine::Ref<UIMailPopup> self(this);
  // The wait indicator blocks the screen meanwhile; on a failure the popup stays as it was, so
  // the player can try again or leave.
  NetworkManager::Instance().ReqObtainMail(m_ArrMailData, m_DicOfAttackItem, [self] {
    if (self) self->ObtainResult();
  });
}

void UIMailPopup::ObtainResult() {
  float delay = 0;
  for (const auto& [code, qty] : m_DicOfAttackItem) {
    // Clovers and keys get a toast; other rewards are collected without one.
    if (code != Constants::kITEM_CLOVER && code != Constants::kITEM_KEY) continue;
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) {
      const int text = code == Constants::kITEM_CLOVER ? kTEXT_CLOVER_TOAST : kTEXT_KEY_TOAST;
      toast->Show(FormatText(BundleText(text), {std::to_string(qty)}), delay);
    }
    // Delays the next toast: the first starts at 0, the second at kOBTAIN_TOAST_DELAY, so they do
    // not appear together.
    delay += kOBTAIN_TOAST_DELAY;
  }
  if (m_State == kSTATE::Detail) {
    for (MAIL_DATA& mail : m_ArrMailData) {
      // Takes over the updated record, whose OBTAIN_DT UpdateAttach reads. A mail no longer in the
      // user's list keeps its old copy.
      if (const MAIL_DATA* fresh = DataManager::Instance().GetMailData(mail.MAIL_ID)) mail = *fresh;
    }
    if (!m_ArrMailData.empty()) {
      const std::string url = DataManager::Instance().GetMailOpenURL(m_ArrMailData.front());
      // A mail may name a page to open; it opens after a successful collect, and an empty address
      // is skipped.
      if (!url.empty()) OpenExternalUrl(url);
    }
    // Needs the fresh records copied above; with the old ones the collected rewards would be drawn
    // again.
    UpdateAttach();
    UpdateLeftBtn();
    return;
  }
  // The popup leaves first, then the list behind it rebuilds its slots from the changed records.
  Close();
  GameManager::Instance().Notify<UIMail>(UIMail::kNOTIFY::Refresh);
}

void UIMailPopup::OnBtnCancel() {
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Cancel);
  if (m_State != kSTATE::Detail) {
    Close();
    return;
  }
  // Deleting would lose rewards still on show, so the player is told to collect them first.
  if (IsAttachShown()) {
    Toast(kTEXT_COLLECT_FIRST);
    return;
  }
  engine::Ref<UIMailPopup> self(this);
  NetworkManager::Instance().ReqDeleteMail(m_ArrMailData, [self] {
    // Closes only in the reply, so the popup stays up while the request is under way.
    if (self) self->Close();
  });
}

void UIMailPopup::OnEscapeEvent() { Close(); }

void UIMailPopup::Close() {
  GameManager::Instance().Pop<UIMailPopup>();
}

void UIMailPopup::ReturnItems() {
  // Moved out first, so the member list is already empty while the icons go back to the pool.
  const std::vector<UIMailAttachItem*> items = std::move(m_ListOfAttachItem);
  m_ListOfAttachItem.clear();
  for (UIMailAttachItem* item : items) item->DisposeObject();
}

void UIMailPopup::DisposeObject() {
  // The icons belong to the pool and are returned before the popup clears its own data.
  ReturnItems();
  m_DicOfAttackItem.clear();
  m_ArrMailData.clear();
  m_State = kSTATE::None;
  VtLayer::DisposeObject();
}

}  // namespace Vantor
