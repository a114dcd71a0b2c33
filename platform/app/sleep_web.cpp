#include <emscripten.h>

#include <cmath>

#include "platform/app/sleep.h"

namespace engine {

void SleepFor(std::chrono::duration<double> time) {
  if (time.count() <= 0) return;
  // The page's timers count whole milliseconds; a shorter pause still yields once.
  emscripten_sleep(static_cast<unsigned>(std::floor(time.count() * 1000)));
}

}  // namespace engine
