/*
 * Runs queued actions one at a time from Update, with m_bCheck spending one frame before each.
 */
#include "client/core/event_manager.h"

#include "platform/app/frame_demand.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::EventManager, "EventManager")

namespace Vantor {

void EventManager::DisposeObject() {
  m_Queue.clear();
  m_bCheck = false;
  SingletonGameObject<EventManager>::DisposeObject();
}

void EventManager::Update() {
  if (m_Queue.empty()) return;
  engine::FrameDemand::NextFrame();
  if (!m_bCheck) {
    m_bCheck = true;
    return;
  }
  // The action leaves the queue before it runs, so it may itself call AddEvent or DisposeObject
  // without disturbing the entry in use.
  auto action = std::move(m_Queue.front());
  m_Queue.pop_front();
  m_bCheck = false;
  if (action) action();
}

}  // namespace Vantor
