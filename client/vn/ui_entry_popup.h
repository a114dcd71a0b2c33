#pragma once
// UIEntryPopup: the card that opens a direction played from its first row: its number, title and
// description. The card's animation ends it; popping it starts the stepper (its dispose callback).

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "client/data/story_kinds.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIEntryPopup : public VtLayer {
 public:
  // The story director's kinds of direction row that the card tells apart.
  static constexpr int kTYPE_PROLOGUE = StoryKind::kPrologue;
  static constexpr int kTYPE_MAIN_STORY = StoryKind::kMainStory;
  static constexpr int kTYPE_SIDE_STORY = StoryKind::kSideStory;
  static constexpr int kTEXT_TITLE = 670000;
  static constexpr int kTEXT_PROLOGUE_NO = 670001;
  static constexpr int kTEXT_SIDE_TITLE = 670002;
  static constexpr int kTEXT_OTHER_NO = 623100;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfNo", &UIEntryPopup::m_LabelOfNo);
    t.Field("m_LabelOfTitle", &UIEntryPopup::m_LabelOfTitle);
    t.Field("m_LabelOfDesc", &UIEntryPopup::m_LabelOfDesc);
    t.Handler("EndCallback", &UIEntryPopup::EndCallback);
    t.Handler("END_ANIMATION", &UIEntryPopup::EndCallback);
  }

  void UpdateUI(const BASE_DIRECTION_SEQ_DATA& row);
  void EndCallback();

 private:
  engine::UILabel* m_LabelOfNo = nullptr;
  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfDesc = nullptr;
};

}  // namespace Vantor
