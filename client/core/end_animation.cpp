/*
 * Passes a clip's end events on, either to the handlers in m_Callback or to the object's active
 * flag, and empties the handler list on disposal.
 */
#include "client/core/end_animation.h"

#include "platform/templates/register.h"

namespace Vantor {

void EndAnimation::END_ANIMATION() {
  EndAnimation* current = nullptr;
  engine::RunHandlers(m_Callback, current, this);
}

void EndAnimation::END_ANIMATION_INACTIVE() { gameObject().SetActive(false); }

void EndAnimation::DisposeObject() {
  m_Callback.clear();
  VtObject::DisposeObject();
}

}  // namespace Vantor

VT_REGISTER_COMPONENT(Vantor::EndAnimation, "EndAnimation")
