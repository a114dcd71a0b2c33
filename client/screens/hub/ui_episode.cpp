/*
 * Lists one character's episodes by filtering the whole episode table on CHAR_CODE. Open pushes
 * the layer and calls UpdateUI, which first gives up the slots of the previous fill, then takes a
 * pooled slot for each matching row and keeps it in m_List. Refilling and disposal both release
 * slots through ReturnSlots.
 */
#include "client/screens/hub/ui_episode.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/data/content_records.h"
#include "client/data/table_loader.h"
#include "client/screens/hub/side_story_texts.h"
#include "client/screens/hub/ui_episode_slot.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIEpisode, "UIEpisode")

namespace Vantor {

UIEpisode* UIEpisode::Open(int charCode) {
  auto* list = GameManager::Instance().Push<UIEpisode>(Constants::kPREFAB_UI_EPISODE);
  if (list != nullptr) list->UpdateUI(charCode);
  return list;
}

void UIEpisode::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  PoolManager& pools = PoolManager::Instance();
  // The pool may already exist from an earlier opening, so it is created only when the type is
  // absent.
  if (!pools.HasType<UIEpisodeSlot>()) pools.Create<UIEpisodeSlot>(Constants::kPREFAB_UI_EPISODE_SLOT, 1);
}

void UIEpisode::UpdateUI(int charCode) {
  ReturnSlots();
  engine::Transform* parent = m_Grid != nullptr ? &m_Grid->transform() : CacheTransform();
  for (const EPISODE_SEQ_DATA& row : TableLoader::ParseToBundleData<EPISODE_SEQ_DATA>(
           TableLoader::kScripts, "Scripts/EPISODE_SEQ", TableLoader::kJson)) {
    if (row.CHAR_CODE != charCode) continue;
    auto* slot = PoolManager::Instance().Pop<UIEpisodeSlot>(parent);
    // When the pool yields no slot the filling stops, but the rows added so far are still laid out
    // below.
    if (slot == nullptr) break;
    // Named by number, so each row has a path of its own.
    slot->gameObject().SetName(SideStoryTexts::TwoDigits(row.SCEN_NUMBER));
    slot->UpdateUI(row);
    m_List.push_back(slot);
  }
  // The grid places the slots first, so the scroll view resets against their final positions.
  if (m_Grid != nullptr) m_Grid->Reposition();
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
}

void UIEpisode::OnEscapeEvent() { GameManager::Instance().Pop<UIEpisode>(); }

void UIEpisode::ReturnSlots() {
  // The list is emptied before any slot is disposed, so m_List never holds a slot that has already
  // been given up.
  const std::vector<UIEpisodeSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UIEpisodeSlot* slot : slots) slot->DisposeObject();
}

void UIEpisode::DisposeObject() {
  ReturnSlots();
  VtLayer::DisposeObject();
}

}  // namespace Vantor
