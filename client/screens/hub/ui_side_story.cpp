/*
 * Lists the side stories by taking one pooled slot per row from the script manager and laying them
 * out in a grid. The slots decide their own state and button action; this layer only fills them,
 * redraws them on Refresh and hands them back when it is disposed.
 */
#include "client/screens/hub/ui_side_story.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/screens/hub/side_story_texts.h"
#include "client/screens/hub/ui_side_story_slot.h"
#include "client/story/script_manager.h"
#include "client/story/tutorial_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISideStory, "UISideStory")

namespace Vantor {

void UISideStory::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  PoolManager& pools = PoolManager::Instance();
  // The pool outlives this layer, so it is created only on the first opening.
  if (!pools.HasType<UISideStorySlot>()) pools.Create<UISideStorySlot>(Constants::kPREFAB_UI_SIDE_STORY_SLOT, 1);
  Fill();
  TutorialManager::Instance().PlayTutorial(TutorialManager::kTYPE::SideStory);
}

void UISideStory::Fill() {
  engine::Transform* parent = m_Grid != nullptr ? &m_Grid->transform() : CacheTransform();
  for (const DIRECTION_SEQ_DATA* row : ScriptManager::Instance().SideStorySeqList()) {
    auto* slot = PoolManager::Instance().Pop<UISideStorySlot>(parent);
    if (slot == nullptr) break;
    // The grid orders its cells by name.
    slot->gameObject().SetName(SideStoryTexts::TwoDigits(row->SCEN_NUMBER));
    slot->UpdateUI(*row);
    m_List.push_back(slot);
  }
  // Laid out only after every slot has its name, since the names decide the order; the scroll
  // position is reset afterwards.
  if (m_Grid != nullptr) m_Grid->Reposition();
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
}

void UISideStory::Notify(const NotifyCode& code) {
  if (code.To<kNOTIFY>() != kNOTIFY::Refresh) return;
  for (UISideStorySlot* slot : m_List) {
    if (slot->Data() != nullptr) slot->UpdateUI(*slot->Data());
  }
}

void UISideStory::OnEscapeEvent() { GameManager::Instance().Pop<UISideStory>(); }

void UISideStory::DisposeObject() {
  // The list is emptied before the slots return to the pool, so m_List never holds a slot that has
  // already been given back.
  const std::vector<UISideStorySlot*> slots = std::move(m_List);
  m_List.clear();
  for (UISideStorySlot* slot : slots) slot->DisposeObject();
  VtLayer::DisposeObject();
}

}  // namespace Vantor
