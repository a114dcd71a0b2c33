#include "platform/app/time.h"

namespace engine {

Time::State& Time::state() {
  static State s;
  return s;
}

void Time::Advance(double dt, double real_dt) {
  auto& s = state();
  s.delta = dt;
  s.time += dt;
  s.realtime += real_dt;
  ++s.frames;
}

void Time::Reset() { state() = State{}; }

}  // namespace engine
