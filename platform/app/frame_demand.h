#pragma once
// Frames on demand: the frame loop runs a frame only when one is wanted, and otherwise sleeps
// until input, a worker's completion or the earliest timer. Whatever moves (a tween, a typing line,
// a coasting scroll) asks for the next frame while it moves; whatever waits on the clock says when
// it is due; Input and the dispatcher signal on their own. The app adds its tasks and its
// not-yet-started components, and the game's drawer asks for one more frame after a changed one.

#include <functional>
#include <limits>

namespace engine {

class FrameDemand {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  // Main thread, during a frame: the next frame follows at the frame rate.
  static void NextFrame();
  // Main thread, during a frame: something is due `seconds` of game time from now.
  static void In(double seconds);
  // Any thread: something arrived that a frame must handle.
  static void Signal();

  struct Wants {
    bool frame = false;     // a frame is wanted now: something moves or something arrived
    double dueIn = kNever;  // else the game seconds until the earliest timer
    [[nodiscard]] bool idle() const { return !frame; }
  };
  // Frame loop: what was asked for since the last call, which starts the asking afresh (a signal
  // that comes later still counts).
  static Wants Take();
  // Frame loop: sleeps until a signal or `seconds` of real time; true when a signal came. The
  // frame that follows handles what the signal announced, so it is consumed.
  static bool Wait(double seconds);
  // Frame loop: whether a signal came (and consumes it), for a loop that waits elsewhere.
  static bool Signalled();
  // A way to wake a loop that waits elsewhere (a window waits on its own event queue).
  static void SetWaker(std::function<void()> wake);
  static void Reset();
};

}  // namespace engine
