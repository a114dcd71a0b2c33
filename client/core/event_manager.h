#pragma once
// EventManager: actions queued now run on later frames, one every second frame (a non-empty queue
// arms on one frame and runs its first action on the next).

#include <deque>
#include <functional>

#include "client/core/singleton.h"

namespace Vantor {

class EventManager : public SingletonGameObject<EventManager> {
 public:
  void AddEvent(std::function<void()> action) { m_Queue.push_back(std::move(action)); }
  // Drops what is queued; the singleton goes with it.
  void DisposeObject() override;
  [[nodiscard]] std::size_t Pending() const { return m_Queue.size(); }

  void Update() override;

 private:
  std::deque<std::function<void()>> m_Queue;
  bool m_bCheck = false;
};

}  // namespace Vantor
