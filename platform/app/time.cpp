/*
 * Keeps the game clock in one static state that Advance steps, with game time copied to an atomic
 * so that other threads need not read the plain state.
 */
#include "platform/app/time.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<double> g_shared_time{0};
}  // namespace

Time::State& Time::state() {
  static State s;
  return s;
}

void Time::Advance(double dt, double real_dt) {
  auto& s = state();
  s.delta = dt;
  s.time += dt;
  g_shared_time.store(s.time, std::memory_order_relaxed);
  s.realtime += real_dt;
  ++s.frames;
}

// Also restores the default target frame rate and screen-sleep setting.
void Time::Reset() {
  state() = State{};
  g_shared_time.store(0, std::memory_order_relaxed);
}

double Time::timeFromAnyThread() { return g_shared_time.load(std::memory_order_relaxed); }

}  // namespace engine
