#pragma once
// UIAgePopup: the age picker, a scrolled column of the ages 1 to 99. A touch on a row hands its
// age back and closes the picker; the back key closes it without an answer.

#include <functional>
#include <vector>

#include "client/core/vt_object.h"
#include "platform/ui/grid.h"
#include "platform/ui/scroll_view.h"

class UIAgeSlot;

class UIAgePopup : public Vantor::VtLayer {
 public:
  static constexpr int kMIN_AGE = 1;
  static constexpr int kMAX_AGE = 99;
  // Where the column opens without an age: about the early teens.
  static constexpr float kDEFAULT_DRAG = 0.13F;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_GridOfAge", &UIAgePopup::m_GridOfAge);
    t.Field("m_ScrollViewOfAge", &UIAgePopup::m_ScrollViewOfAge);
    t.Handler("OnBtnClose", &UIAgePopup::OnEscapeEvent);
  }

  // Takes the back key and makes the row pool.
  void Initialization() override;
  // Returns the rows to their pool.
  void DisposeObject() override;
  void OnEscapeEvent() override;

  // One row per age, the column scrolled to `age` ((age - 1) / 100 of its travel), or to
  // kDEFAULT_DRAG without one.
  void UpdateUI(std::function<void(int)> callback, int age);

  [[nodiscard]] static float DragAmountFor(int age) {
    return age > 0 ? static_cast<float>(age - 1) / 100.0F : kDEFAULT_DRAG;
  }
  [[nodiscard]] std::size_t RowCount() const { return m_ListOfAgeSlot.size(); }
  [[nodiscard]] UIAgeSlot* Row(std::size_t i) const {
    return i < m_ListOfAgeSlot.size() ? m_ListOfAgeSlot[i].get() : nullptr;
  }

 private:
  void Pick(int age);
  void ReturnRows();

  engine::UIGrid* m_GridOfAge = nullptr;
  engine::UIScrollView* m_ScrollViewOfAge = nullptr;
  std::vector<engine::Ref<UIAgeSlot>> m_ListOfAgeSlot;
  std::function<void(int)> m_Callback;
  bool m_bClosing = false;
};
