/*
 * Turns events posted from other code into one snapshot for each TakeSnapshot call. The mutex
 * guards the queue, while TakeSnapshot touches the held flag, the position and the snapshot
 * outside it, so those belong to one thread. Button state and position carry over between
 * snapshots; presses, releases, keys and text start afresh.
 */
#include "platform/app/input.h"

#include "platform/app/frame_demand.h"

namespace engine {

Input::State& Input::state() {
  static State s;
  return s;
}

void Input::Post(InputEvent event) {
  auto& s = state();
  {
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(event));
  }
  // Signalled after the push and outside the lock, so a woken loop finds the event and need not
  // wait for the mutex.
  FrameDemand::Signal();
}

bool Input::TakeSnapshot() {
  auto& s = state();
  std::vector<InputEvent> events;
  {
    std::lock_guard lock(s.mutex);
    events.swap(s.queue);
  }
  InputSnapshot snap;
  for (const auto& e : events) {
    switch (e.type) {
      case InputEvent::Type::kPointerDown:
        snap.pointerPressed = true;
        s.held = true;
        s.position = e.position;
        break;
      case InputEvent::Type::kPointerMove:
        s.position = e.position;
        break;
      case InputEvent::Type::kPointerUp:
        snap.pointerReleased = true;
        s.held = false;
        s.position = e.position;
        break;
      case InputEvent::Type::kKeyDown:
        switch (e.key) {
          case Key::kBack:
            snap.backPressed = true;
            break;
          case Key::kLeftArrow:
            snap.leftArrowPressed = true;
            break;
          case Key::kBackspace:
            snap.backspacePressed = true;
            break;
          case Key::kReturn:
            snap.returnPressed = true;
            break;
        }
        break;
      case InputEvent::Type::kText:
        snap.text += e.text;
        break;
    }
  }
  // A press and release in one batch set both pressed and released but leave held false, so a
  // quick tap is still seen.
  snap.pointerHeld = s.held;
  snap.pointerPosition = s.position;
  s.snapshot = std::move(snap);
  return !events.empty();
}

void Input::Reset() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.queue.clear();
  s.snapshot = {};
  s.held = false;
  s.position = {};
}

}  // namespace engine
