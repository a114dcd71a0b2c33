/*
 * Blocks the calling thread for a positive duration; zero or less returns at once.
 */
#include <thread>

#include "platform/app/sleep.h"

namespace engine {

void SleepFor(std::chrono::duration<double> time) {
  if (time.count() > 0) std::this_thread::sleep_for(time);
}

}  // namespace engine
