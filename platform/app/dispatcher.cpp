/*
 * Hands closures from any thread to the frame loop through one mutex-guarded queue.
 */
#include "platform/app/dispatcher.h"

#include "platform/app/frame_demand.h"
#include "platform/log/log.h"

namespace engine {

Dispatcher::State& Dispatcher::state() {
  static State s;
  return s;
}

void Dispatcher::Post(std::function<void()> action) {
  auto& s = state();
  {
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(action));
  }
  // Signalled after the push, so a loop it wakes finds the action queued.
  FrameDemand::Signal();
}

std::size_t Dispatcher::Drain() {
  auto& s = state();
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(s.mutex);
    // Emptying the queue first lets actions run unlocked and call Post without deadlock.
    run.swap(s.queue);
  }
  for (auto& a : run) {
    // A std::exception from one action is logged and the later ones still run.
    try {
      if (a) a();
    } catch (const std::exception& e) {
      LogError("main-thread action failed: {}", e.what());
    }
  }
  return run.size();
}

std::size_t Dispatcher::Pending() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.queue.size();
}

void Dispatcher::Reset() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.queue.clear();
}

}  // namespace engine
