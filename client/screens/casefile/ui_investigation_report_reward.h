#pragma once
// UIInvestigationReportReward: one step of the investigation report: its number, what is
// investigated, its reward with the item icons, a cursor on the next step and a mark on the steps
// done. What it shows is read from INVESTIGATION_QTY every time.

#include <optional>
#include <vector>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UIInvestigationReportReward : public Vantor::VtObject {
 public:
  // Bundle texts: the step's number, description and reward are these plus its INDEX.
  static constexpr int kTEXT_NO = 51100;
  static constexpr int kTEXT_DESC = 51200;
  static constexpr int kTEXT_REWARD = 51300;
  // Width of one icon's cell when a step gives several items.
  static constexpr float kICON_CELL = 40;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_SpriteOfCursor", &UIInvestigationReportReward::m_SpriteOfCursor);
    t.Field("m_RootOfComplete", &UIInvestigationReportReward::m_RootOfComplete);
    t.Field("m_SpriteOfRewardItem", &UIInvestigationReportReward::m_SpriteOfRewardItem);
    t.Field("m_LabelOfNo", &UIInvestigationReportReward::m_LabelOfNo);
    t.Field("m_LabelOfDesc", &UIInvestigationReportReward::m_LabelOfDesc);
    t.Field("m_LabelOfReward", &UIInvestigationReportReward::m_LabelOfReward);
  }

  void UpdateUI(const Vantor::INVESTIGATION_REWARD_DATA& data);
  void UpdateRewardItem();
  void UpdateCursor(bool active);
  void UpdateRewarded(bool done);
  [[nodiscard]] bool IsRewarded() const;
  [[nodiscard]] bool IsCursorShown() const;
  [[nodiscard]] const std::optional<Vantor::INVESTIGATION_REWARD_DATA>& GetData() const { return m_Data; }
  void ClearData();
  void DisposeObject() override;

  // The icons shown: the template icon alone, or the copies beside it.
  [[nodiscard]] std::vector<const engine::UISprite*> ShownIcons() const;
  [[nodiscard]] const engine::UILabel* NoLabel() const { return m_LabelOfNo; }
  [[nodiscard]] const engine::UILabel* DescLabel() const { return m_LabelOfDesc; }
  [[nodiscard]] const engine::UILabel* RewardLabel() const { return m_LabelOfReward; }

 private:
  void ClearIcons();

  std::optional<Vantor::INVESTIGATION_REWARD_DATA> m_Data;
  engine::UISprite* m_SpriteOfCursor = nullptr;
  engine::SceneObject* m_RootOfComplete = nullptr;
  engine::UISprite* m_SpriteOfRewardItem = nullptr;
  std::vector<engine::UISprite*> m_ListOfSprites;
  engine::UILabel* m_LabelOfNo = nullptr;
  engine::UILabel* m_LabelOfDesc = nullptr;
  engine::UILabel* m_LabelOfReward = nullptr;
};
