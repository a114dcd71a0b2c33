/*
 * Draws one step of the ladder and keeps its own copy of the row. UpdateUI stores the row, then
 * sets the marks, icons and texts from it. The marks double as state: IsRewarded reads whether the
 * completion object is active, and the report picks its next row by that answer. Icon copies made
 * for a step with several items belong to this widget and are destroyed before new ones are made
 * or the data is cleared.
 */
#include "client/screens/casefile/ui_investigation_report_reward.h"

#include <string>

#include "client/core/util_manager.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIInvestigationReportReward, "UIInvestigationReportReward")

namespace {
void SetShown(engine::SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}
void SetText(engine::UILabel* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}
}  // namespace

void UIInvestigationReportReward::UpdateUI(const Vantor::INVESTIGATION_REWARD_DATA& data) {
  m_Data = data;
  const int done = Vantor::DataManager::Instance().UserData().INVESTIGATION_QTY;
  // A first setting: the report's UpdateSlot runs afterwards and moves the cursor past the last
  // step done.
  UpdateCursor(done == data.INDEX);
  UpdateRewarded(done >= data.INDEX);
  UpdateRewardItem();
  // INDEX 3 gives the texts 51103, 51203 and 51303.
  SetText(m_LabelOfNo, Vantor::CaseFileText::Bundle(data.INDEX + kTEXT_NO));
  SetText(m_LabelOfDesc, Vantor::CaseFileText::Bundle(data.INDEX + kTEXT_DESC));
  SetText(m_LabelOfReward, Vantor::CaseFileText::Bundle(data.INDEX + kTEXT_REWARD));
}

void UIInvestigationReportReward::UpdateRewardItem() {
  // Comes before the early return, so copies from an earlier row go away even when there is
  // nothing new to draw.
  ClearIcons();
  if (m_SpriteOfRewardItem == nullptr || !m_Data) return;
  const auto& rewards = m_Data->REWARD;
  // One item uses the template icon itself; an empty reward hides it.
  if (rewards.size() <= 1) {
    m_SpriteOfRewardItem->gameObject().SetActive(!rewards.empty());
    if (rewards.empty()) return;
    m_SpriteOfRewardItem->SetSpriteName("ITEM_" + std::to_string(rewards.front().INDEX));
    m_SpriteOfRewardItem->MakePixelPerfect();
    return;
  }
  // Several items: a centred row of copies beside the template icon, which hides.
  engine::Transform& icon = m_SpriteOfRewardItem->transform();
  engine::Transform* parent = icon.parent();
  const int count = static_cast<int>(rewards.size());
  const float start = Vantor::UtilManager::GetFirstObjectPositionX(kICON_CELL, count);
  for (int i = 0; i < count; ++i) {
    // The copies are siblings of the template, not children, so hiding the template leaves them
    // visible.
    engine::SceneObject* copy = icon.gameObject().scene().CreateObject("Icon" + std::to_string(i), parent);
    // With 3 items the copies stand at start, start + 40 and start + 80 from the template's x.
    copy->transform().localPosition = {icon.localPosition.x + start + kICON_CELL * static_cast<float>(i),
                                       icon.localPosition.y, icon.localPosition.z};
    auto* sprite = copy->AddComponent<engine::UISprite>();
    // A new sprite has no atlas; it takes the template's, where the ITEM_ names are looked up.
    sprite->SetAtlas(m_SpriteOfRewardItem->atlas());
    sprite->depth = m_SpriteOfRewardItem->depth;
    sprite->SetSpriteName("ITEM_" + std::to_string(rewards[static_cast<std::size_t>(i)].INDEX));
    sprite->MakePixelPerfect();
    m_ListOfSprites.push_back(sprite);
  }
  m_SpriteOfRewardItem->gameObject().SetActive(false);
}

void UIInvestigationReportReward::UpdateCursor(bool active) {
  if (m_SpriteOfCursor != nullptr) SetShown(&m_SpriteOfCursor->gameObject(), active);
}

void UIInvestigationReportReward::UpdateRewarded(bool done) { SetShown(m_RootOfComplete, done); }

// Without a completion object a step never counts as done.
bool UIInvestigationReportReward::IsRewarded() const {
  return m_RootOfComplete != nullptr && m_RootOfComplete->activeSelf();
}

bool UIInvestigationReportReward::IsCursorShown() const {
  return m_SpriteOfCursor != nullptr && m_SpriteOfCursor->gameObject().activeSelf();
}

std::vector<const engine::UISprite*> UIInvestigationReportReward::ShownIcons() const {
  std::vector<const engine::UISprite*> out;
  if (m_SpriteOfRewardItem != nullptr && m_SpriteOfRewardItem->gameObject().activeSelf())
    out.push_back(m_SpriteOfRewardItem);
  for (const engine::UISprite* s : m_ListOfSprites) out.push_back(s);
  return out;
}

// The list holds the copies, never the template. It is emptied with them, or ShownIcons would hand
// out pointers to destroyed sprites.
void UIInvestigationReportReward::ClearIcons() {
  for (engine::UISprite* s : m_ListOfSprites) engine::DestroyImmediate(&s->gameObject());
  m_ListOfSprites.clear();
}

// Leaves labels and marks as they are; without a row the report no longer picks this step.
void UIInvestigationReportReward::ClearData() {
  ClearIcons();
  m_Data.reset();
}

void UIInvestigationReportReward::DisposeObject() {
  ClearData();
  VtObject::DisposeObject();
}
