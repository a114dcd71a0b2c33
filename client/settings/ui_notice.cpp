/*
 * Picks the notices valid at the server's time, gives each a slot and stacks the slots downwards.
 * UpdateUI makes the slots, and each slot fetches its own picture; when one is shown the slot
 * notifies UpdateHeight, and the column is laid out again with the heights known by then. The
 * static tests let callers ask about a list without opening the screen.
 */
#include "client/settings/ui_notice.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/util_manager.h"
#include "client/settings/notice_cache.h"
#include "client/settings/ui_notice_slot.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Fablemint::UINotice, "UINotice")

namespace Fablemint {

bool UINotice::IsValid(const Vantor::NoticeData& data, std::int64_t now) {
  // An empty platform means the notice is for all; "AOS" passes and any other code is refused.
  if (!data.PLATFORM.empty() && data.PLATFORM != kPLATFORM) return false;
  return Vantor::UtilManager::Instance().IsValidTime(data.STDT, now, data.EDDT);
}

bool UINotice::IsNewNotice(const std::vector<Vantor::NoticeData>& list, std::int64_t now) {
  // Both tests must hold for the same notice: one outside its window is not new even if its
  // picture was never cached.
  return std::any_of(list.begin(), list.end(),
                     [now](const auto& n) { return IsValid(n, now) && !NoticeCache::Has(n.IMAGE_PATH); });
}

bool UINotice::HasValidNotice(const std::vector<Vantor::NoticeData>& list, std::int64_t now) {
  return std::any_of(list.begin(), list.end(), [now](const auto& n) { return IsValid(n, now); });
}

void UINotice::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UINotice::DisposeObject() {
  std::vector<engine::Ref<UINoticeSlot>> slots;
  slots.swap(m_ListSlot);
  for (auto& slot : slots) {
    if (!slot) continue;
    slot->DisposeObject();
    engine::Destroy(&slot->gameObject());
  }
  VtLayer::DisposeObject();
}

void UINotice::OnEscapeEvent() {
  if (m_bClosing) return;
  m_bClosing = true;
  Vantor::GameManager::Instance().Pop<UINotice>();
}

void UINotice::Notify(const Vantor::NotifyCode& code) {
  if (code.To<kNOTIFY>() == kNOTIFY::UpdateHeight) UpdateHeight();
}

void UINotice::UpdateUI(std::vector<Vantor::NoticeData>& list, std::int64_t serverTime) {
  // Sorts the caller's own list; notices with equal order values keep the order they came in.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.ORDER_BY_ASC < b.ORDER_BY_ASC; });
  engine::Transform* parent = m_Scrollview != nullptr ? &m_Scrollview->transform() : &transform();
  for (const Vantor::NoticeData& notice : list) {
    if (!IsValid(notice, serverTime)) continue;
    auto* slot = Vantor::PoolManager::Instance().Pop<UINoticeSlot>(parent);
    if (slot == nullptr) {
      engine::LogError("notice: no slot to show a notice in");
      break;
    }
    // Listed before it is filled, because a cached picture makes the slot notify UpdateHeight from
    // inside UpdateUI, and the layout counts listed slots only.
    m_ListSlot.emplace_back(slot);
    slot->UpdateUI(notice);
  }
  if (m_ListSlot.empty()) {
    OnEscapeEvent();
    return;
  }
  UpdateHeight();
  if (m_Scrollview != nullptr) m_Scrollview->ResetPosition();
}

void UINotice::UpdateHeight() {
  const auto slots = Slots();
  // Starts again from zero each time, so repeated calls do not add up.
  for (UINoticeSlot* slot : slots) slot->transform().localPosition = {0, 0, 0};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const float h = slots[i]->ImageHeight();
    // The layout stops at the first slot without a picture. Heights 300, 200, 0, 400 give y of 0,
    // -300, -500, -500; the last slot moves down once the third has its picture.
    if (h <= 0) break;
    for (std::size_t j = i + 1; j < slots.size(); ++j) slots[j]->transform().localPosition.y -= h;
  }
}

std::vector<UINoticeSlot*> UINotice::Slots() const {
  std::vector<UINoticeSlot*> out;
  for (const auto& slot : m_ListSlot) {
    if (slot) out.push_back(slot.get());
  }
  return out;
}

}  // namespace Fablemint
