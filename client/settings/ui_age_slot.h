#pragma once
// UIAgeSlot: one row of the age picker, showing its age; a touch hands the age to the picker's
// callback. Pooled: the picker returns its rows when it closes.

#include <functional>

#include "client/core/vt_object.h"
#include "platform/ui/label.h"

class UIAgeSlot : public Vantor::VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_Label", &UIAgeSlot::m_Label);
    t.Handler("OnTouchSlot", &UIAgeSlot::OnTouchSlot);
  }

  void UpdateUI(int age, std::function<void(int)> callback);
  void OnTouchSlot();
  void DisposeObject() override;

  [[nodiscard]] int Age() const { return m_Age; }

 private:
  engine::UILabel* m_Label = nullptr;
  int m_Age = 0;
  std::function<void(int)> m_Callback;
};
