#pragma once
// The frame loop's pause until its next slot. On the desktop the thread sleeps; the browser build
// has no thread to put to sleep (its sleep would spin on the clock), so there the game yields to
// the page for that long, which also lets the page run its events.

#include <chrono>

namespace engine {

void SleepFor(std::chrono::duration<double> time);

}  // namespace engine
