#pragma once
// Input: events from the window (or a test, or a player script) queue up and become one snapshot
// per frame. Pointer positions are in pixels from the bottom-left corner of the screen.

#include <mutex>
#include <string>
#include <vector>

#include "platform/scene/math.h"

namespace engine {

enum class Key { kBack, kLeftArrow, kBackspace, kReturn };

struct InputEvent {
  enum class Type { kPointerDown, kPointerMove, kPointerUp, kKeyDown, kText };
  Type type = Type::kPointerMove;
  Vec2 position;
  Key key = Key::kBack;
  std::string text;
};

struct InputSnapshot {
  bool pointerPressed = false;   // went down this frame
  bool pointerHeld = false;      // is down at the end of this frame
  bool pointerReleased = false;  // went up this frame
  Vec2 pointerPosition;
  bool backPressed = false;
  bool leftArrowPressed = false;
  bool backspacePressed = false;
  bool returnPressed = false;
  std::string text;  // characters typed this frame
};

class Input {
 public:
  // Any thread.
  static void Post(InputEvent event);
  static void PostPointerDown(Vec2 p) { Post({InputEvent::Type::kPointerDown, p, Key::kBack, {}}); }
  static void PostPointerMove(Vec2 p) { Post({InputEvent::Type::kPointerMove, p, Key::kBack, {}}); }
  static void PostPointerUp(Vec2 p) { Post({InputEvent::Type::kPointerUp, p, Key::kBack, {}}); }
  static void PostKey(Key k) { Post({InputEvent::Type::kKeyDown, {}, k, {}}); }
  static void PostText(std::string t) { Post({InputEvent::Type::kText, {}, Key::kBack, std::move(t)}); }

  // Frame loop only: folds the queued events into this frame's snapshot; false when none came.
  static bool TakeSnapshot();
  static void Reset();

  static const InputSnapshot& current() { return state().snapshot; }
  static bool GetMouseButtonDown() { return current().pointerPressed; }
  static bool GetMouseButton() { return current().pointerHeld; }
  static bool GetMouseButtonUp() { return current().pointerReleased; }
  static Vec2 mousePosition() { return current().pointerPosition; }
  static bool GetBackKeyDown() { return current().backPressed; }
  static bool GetLeftArrowDown() { return current().leftArrowPressed; }

 private:
  struct State {
    std::mutex mutex;
    std::vector<InputEvent> queue;
    InputSnapshot snapshot;
    bool held = false;
    Vec2 position;
  };
  static State& state();
};

}  // namespace engine
