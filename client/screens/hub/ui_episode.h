#pragma once
// UIEpisode: one character's episodes, in table order. The case file's profile opens it.

#include <vector>

#include "client/core/vt_object.h"
#include "platform/ui/grid.h"
#include "platform/ui/scroll_view.h"

namespace Vantor {

class UIEpisodeSlot;

class UIEpisode : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_ScrollView", &UIEpisode::m_ScrollView);
    t.Field("m_Grid", &UIEpisode::m_Grid);
    t.Handler("OnBtnClose", &UIEpisode::OnEscapeEvent);
  }

  // Pushes the list and fills it with the character's episodes.
  static UIEpisode* Open(int charCode);

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void UpdateUI(int charCode);

  [[nodiscard]] const std::vector<UIEpisodeSlot*>& Slots() const { return m_List; }

 private:
  void ReturnSlots();

  engine::UIScrollView* m_ScrollView = nullptr;
  engine::UIGrid* m_Grid = nullptr;
  std::vector<UIEpisodeSlot*> m_List;
};

}  // namespace Vantor
