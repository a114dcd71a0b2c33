#pragma once
// UISideStory: the list of side stories, one slot per side-story row of the story director, in the
// order of their scene numbers. It opens from the lobby and shows its tutorial the first time.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/grid.h"
#include "platform/ui/scroll_view.h"

namespace Vantor {

class UISideStorySlot;

class UISideStory : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_ScrollView", &UISideStory::m_ScrollView);
    t.Field("m_Grid", &UISideStory::m_Grid);
    t.Handler("OnBtnClose", &UISideStory::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void OnEscapeEvent() override;

  [[nodiscard]] const std::vector<UISideStorySlot*>& Slots() const { return m_List; }

 private:
  void Fill();

  engine::UIScrollView* m_ScrollView = nullptr;
  engine::UIGrid* m_Grid = nullptr;
  std::vector<UISideStorySlot*> m_List;
};

}  // namespace Vantor
