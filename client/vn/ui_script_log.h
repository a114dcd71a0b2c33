#pragma once
// UIScriptLog: the lines shown so far in this direction, with their speakers, in a scroll view.
// UIScriptLogSlot: one pooled entry; its touch area spans the screen and sets the entry's height.

#include <vector>

#include "client/core/vt_object.h"
#include "platform/scene/task.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace Vantor {

class UIScriptLogSlot : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("kCOLOR_OF_SEHUI", &UIScriptLogSlot::kCOLOR_OF_SEHUI);
    t.Field("kCOLOR_OF_OTHER", &UIScriptLogSlot::kCOLOR_OF_OTHER);
    t.Field("m_LabelOfName", &UIScriptLogSlot::m_LabelOfName);
    t.Field("m_LabelOfTalk", &UIScriptLogSlot::m_LabelOfTalk);
    t.Field("m_BoxCollider", &UIScriptLogSlot::m_BoxCollider);
  }

  // The speaker's name (the text keyed by the code) and the line; the heroine's codes 1 and 2
  // get their own name colour.
  void UpdateUI(int charCode, const std::string& text);
  // Fits the touch area around name and line, as wide as the screen, plus `extraHeight`.
  void UpdateCollider(float extraHeight);
  [[nodiscard]] float GetHeight() const;
  void DisposeObject() override;

  [[nodiscard]] engine::UILabel* Name() const { return m_LabelOfName; }
  [[nodiscard]] engine::UILabel* Talk() const { return m_LabelOfTalk; }

  engine::Color kCOLOR_OF_SEHUI = engine::Color::White();
  engine::Color kCOLOR_OF_OTHER = engine::Color::White();

 private:
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UILabel* m_LabelOfTalk = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
};

class UIScriptLog : public VtLayer {
 public:
  static constexpr float kFIRST_SLOT_Y = -400;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("kINTERVAL_HEIGHT", &UIScriptLog::kINTERVAL_HEIGHT);
    t.Field("m_ScrollView", &UIScriptLog::m_ScrollView);
    t.Handler("OnBtnClose", &UIScriptLog::OnEscapeEvent);
  }

  void Initialization() override;
  void CreateSlot();
  void OnEscapeEvent() override;
  void DisposeObject() override;

  [[nodiscard]] const std::vector<UIScriptLogSlot*>& Slots() const { return m_List; }

  float kINTERVAL_HEIGHT = 20;

 private:
  engine::UIScrollView* m_ScrollView = nullptr;
  std::vector<UIScriptLogSlot*> m_List;
  engine::TaskId m_LayoutTask = 0;
  bool m_bPausedStory = false;
};

}  // namespace Vantor
