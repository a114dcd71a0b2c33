/*
 * Builds the list of lines from the director's log, one pooled slot per entry. The slots are
 * filled at once but placed a frame later by a task, which fits each slot's collider and stacks
 * the slots downwards by the resulting heights. The layer pauses the story while it is open;
 * disposal stops the task, gives the slots back and resumes the story.
 */
#include "client/vn/ui_script_log.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/vn/story_director.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIScriptLogSlot, "UIScriptLogSlot")
VT_REGISTER_COMPONENT(Vantor::UIScriptLog, "UIScriptLog")

namespace Vantor {

// ---- UIScriptLogSlot ----

void UIScriptLogSlot::UpdateUI(int charCode, const std::string& text) {
  if (m_LabelOfName != nullptr) {
    const TextManager* texts = TextManager::Existing();
    m_LabelOfName->SetText(texts != nullptr ? texts->GetBundleText(charCode) : std::string());
    m_LabelOfName->color = charCode == 1 || charCode == 2 ? kCOLOR_OF_SEHUI : kCOLOR_OF_OTHER;
  }
  if (m_LabelOfTalk != nullptr) m_LabelOfTalk->SetText(text);
}

void UIScriptLogSlot::UpdateCollider(float extraHeight) {
  if (m_BoxCollider == nullptr) return;
  // From the slot's top (its position) down to the end of the line.
  float bottom = 0;
  for (engine::UILabel* label : {m_LabelOfName, m_LabelOfTalk}) {
    if (label == nullptr) continue;
    const engine::Rect area = label->localRect();
    // The top edge comes from the label's rectangle, its end from the height really printed. A
    // label with its top at -30 and 50 printed ends at -80; with 20 extra the collider is 100 high
    // and centred at -50.
    const float top = label->transform().localPosition.y + area.y + area.height;
    bottom = std::min(bottom, top - label->printedSize().y);
  }
  const float height = -bottom + extraHeight;
  // A width of 720 stands in when the reported screen width isn't positive.
  const float width = GameManager::Instance().GameScreenSize().x > 0 ? GameManager::Instance().GameScreenSize().x : 720;
  m_BoxCollider->size = {static_cast<float>(static_cast<int>(width)), height, 0};
  m_BoxCollider->center = {0, -height / 2, 0};
}

float UIScriptLogSlot::GetHeight() const { return m_BoxCollider != nullptr ? m_BoxCollider->size.y : 0; }

void UIScriptLogSlot::DisposeObject() {
  VtObject::DisposeObject();
  PoolManager::Instance().Push<UIScriptLogSlot>(this);
}

// ---- UIScriptLog ----

void UIScriptLog::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  if (StoryDirector* director = StoryDirector::Current()) {
    director->Pause();
    m_bPausedStory = true;
  }
  PoolManager& pools = PoolManager::Instance();
  // The pool must exist before CreateSlot pops from it; a pool that is already there is reused.
  if (!pools.HasType<UIScriptLogSlot>()) pools.Create<UIScriptLogSlot>(Constants::kPREFAB_UI_LOG_SCRIPT_SLOT, 1);
  CreateSlot();
  // The layer is passed as a parameter, not captured: the lambda is a temporary, and its captures
  // would be gone when the coroutine resumes.
  m_LayoutTask = StartTask([](UIScriptLog* self) -> engine::Task {
    co_await engine::NextFrame();  // the labels measure their text first
    float y = kFIRST_SLOT_Y;
    for (UIScriptLogSlot* slot : self->m_List) {
      slot->CacheTransform()->localPosition = {0, y, 0};
      slot->Show();
      slot->UpdateCollider(self->kINTERVAL_HEIGHT);
      // Read after UpdateCollider, which sets the height: slots 100 and 80 high put the first
      // three at -400, -500 and -580.
      y -= slot->GetHeight();
    }
    if (self->m_ScrollView != nullptr) self->m_ScrollView->ResetPosition();
    self->m_LayoutTask = 0;
  }(this));
}

void UIScriptLog::CreateSlot() {
  const StoryDirector* director = StoryDirector::Current();
  if (director == nullptr) return;
  engine::Transform* parent = m_ScrollView != nullptr ? &m_ScrollView->transform() : CacheTransform();
  for (const SCRIPT_LOG_DATA& entry : director->Log()) {
    auto* slot = PoolManager::Instance().Pop<UIScriptLogSlot>(parent);
    // Without a free slot the list ends here and the entries before it stay.
    if (slot == nullptr) break;
    slot->UpdateUI(entry.CHAR_CODE, entry.SCRIPT);
    m_List.push_back(slot);
  }
}

void UIScriptLog::OnEscapeEvent() { GameManager::Instance().Pop<UIScriptLog>(); }

void UIScriptLog::DisposeObject() {
  // The task works on the slots, so it has to stop before they go back to the pool.
  if (m_LayoutTask != 0) StopTask(m_LayoutTask);
  m_LayoutTask = 0;
  const std::vector<UIScriptLogSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UIScriptLogSlot* slot : slots) slot->DisposeObject();
  VtLayer::DisposeObject();
  if (m_bPausedStory) {
    m_bPausedStory = false;
    if (StoryDirector* director = StoryDirector::Current()) director->Resume();
  }
}

}  // namespace Vantor
