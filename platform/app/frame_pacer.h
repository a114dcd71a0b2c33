#pragma once
// FramePacer: the frame loop's clock. Time passes in slots of the target frame time; a slot runs a
// frame when one is wanted (see FrameDemand) and otherwise passes in a sleep, so a screen where
// nothing moves costs nothing until input, a worker's completion or its next timer. The game time
// of slots that passed without a frame goes to the next frame, so clocks in the game keep up.

#include <chrono>
#include <functional>
#include <limits>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr long long kForever = std::numeric_limits<long long>::max();

  struct Settings {
    double slotGame = 1.0 / 60;  // game seconds of a slot
    double slotReal = 1.0 / 60;  // real seconds of a slot
    // Back to back: frames wait for nothing, and slots that need no frame pass at once when a
    // timer ends them (benchmarks); while nothing is due, they pass one by one in real time
    // unless outside work signals first.
    bool fast = false;
    // Whether work outside the frame loop is under way (a request, a worker). Meanwhile fast slots
    // take `busySlotReal` real seconds each unless a signal ends them sooner: that work runs in
    // real time, and frames back to back would only look again and again.
    std::function<bool()> busy;
    double busySlotReal = 0;
    // Runs one frame of `game` seconds of game time, `real` seconds after the last one.
    std::function<void(double game, double real)> frame;
    // Waits up to `seconds` for something to handle; true when something came. By default the
    // dispatcher's and input's signal (FrameDemand::Wait).
    std::function<bool(double seconds)> wait;
  };

  explicit FramePacer(Settings settings);

  // Passes `slots` slots (kForever: until `stop` says so), checking `stop` before each one.
  void Run(long long slots, const std::function<bool()>& stop = {});

  Settings& settings() { return settings_; }
  [[nodiscard]] long long framesRun() const { return frames_; }
  [[nodiscard]] long long slotsPassed() const { return slots_; }

 private:
  void Frame();
  bool Wait(double seconds);
  // Slots that may pass before the one whose frame is wanted (kForever: none is).
  [[nodiscard]] long long IdleSlots() const;

  Settings settings_;
  double due_ = 0;   // game seconds until a frame is wanted; infinite when none is
  double owed_ = 0;  // game time of the slots that passed without one
  long long frames_ = 0;
  long long slots_ = 0;
  Clock::time_point last_;
};

}  // namespace engine
