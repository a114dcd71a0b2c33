/*
 * Fills a scrolled column with one pooled row per age and hands the touched age to the caller's
 * callback. Initialization makes the row pool that UpdateUI then draws from; a touch comes back
 * through Pick, while the back key and the close button go through OnEscapeEvent. Both ways out
 * share m_bClosing, so the layer pops itself only once.
 */
#include "client/settings/ui_age_popup.h"

#include <string>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/data/constants.h"
#include "client/settings/ui_age_slot.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIAgePopup, "UIAgePopup")

using Vantor::GameManager;
using Vantor::PoolManager;

void UIAgePopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  AwaitsAnswer = true;
  PoolManager::Instance().Create<UIAgeSlot>(Vantor::Constants::kPREFAB_UI_AGE_SLOT, 1);
}

void UIAgePopup::DisposeObject() {
  ReturnRows();
  m_Callback = nullptr;
  VtLayer::DisposeObject();
}

void UIAgePopup::OnEscapeEvent() {
  if (m_bClosing) return;
  m_bClosing = true;
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kSOUND_EFFECT::Cancel);
  GameManager::Instance().Pop<UIAgePopup>();
}

void UIAgePopup::UpdateUI(std::function<void(int)> callback, int age) {
  // Rows of an earlier call go back first, or a second call would leave 198 in the column.
  ReturnRows();
  m_Callback = std::move(callback);
  engine::Transform* parent = m_GridOfAge != nullptr ? &m_GridOfAge->transform() : &transform();
  engine::Ref<UIAgePopup> self(this);
  for (int a = kMIN_AGE; a <= kMAX_AGE; ++a) {
    auto* row = PoolManager::Instance().Pop<UIAgeSlot>(parent);
    if (row == nullptr) {
      engine::LogError("age picker: no row for age {}", a);
      break;
    }
    // Named by its age, so a row can be found by path.
    row->gameObject().SetName("Age" + std::to_string(a));
    row->UpdateUI(a, [self](int picked) {
      if (self) self->Pick(picked);
    });
    row->gameObject().SetActive(true);
    m_ListOfAgeSlot.emplace_back(row);
  }
  if (m_GridOfAge != nullptr) m_GridOfAge->Reposition();
  if (m_ScrollViewOfAge != nullptr) {
    m_ScrollViewOfAge->ResetPosition();
    // Age 20 opens the column at 0.19 of its travel; 0 or less means no age.
    m_ScrollViewOfAge->SetDragAmount(0, DragAmountFor(age));
  }
}

void UIAgePopup::Pick(int age) {
  if (m_bClosing) return;
  m_bClosing = true;
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kSOUND_EFFECT::Confirm);
  if (m_Callback) m_Callback(age);
  GameManager::Instance().Pop<UIAgePopup>();
}

void UIAgePopup::ReturnRows() {
  // The swap empties the member list before the first row is disposed, so nothing reached from
  // there sees it half returned.
  std::vector<engine::Ref<UIAgeSlot>> rows;
  rows.swap(m_ListOfAgeSlot);
  for (auto& row : rows) {
    if (row) row->DisposeObject();
  }
}
