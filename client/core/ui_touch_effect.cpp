/*
 * Plays the burst's animation on each show, and on disposal stops it before handing the object
 * back to the pool.
 */
#include "client/core/ui_touch_effect.h"

#include "client/core/pool_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UITouchEffect, "UITouchEffect")

void UITouchEffect::Show() {
  VtObject::Show();
  if (m_Animation != nullptr) m_Animation->Play();
}

void UITouchEffect::DisposeObject() {
  if (m_Animation != nullptr) m_Animation->Stop();
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UITouchEffect>(this);
}
