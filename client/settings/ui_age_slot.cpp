#include "client/settings/ui_age_slot.h"

#include <string>

#include "client/core/pool_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIAgeSlot, "UIAgeSlot")

void UIAgeSlot::UpdateUI(int age, std::function<void(int)> callback) {
  m_Age = age;
  m_Callback = std::move(callback);
  if (m_Label != nullptr) m_Label->SetText(std::to_string(age));
}

void UIAgeSlot::OnTouchSlot() {
  // The callback may close the picker, which returns this row: keep it for the call.
  const auto callback = m_Callback;
  if (callback) callback(m_Age);
}

void UIAgeSlot::DisposeObject() {
  m_Callback = nullptr;
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UIAgeSlot>(this);
}
