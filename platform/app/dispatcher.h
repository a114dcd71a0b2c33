#pragma once
// Main-thread dispatcher: workers post completions here; the frame loop runs them on the main
// thread, in the order they were posted. A worker never touches a record or a screen itself.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
 public:
  static void Post(std::function<void()> action);  // any thread
  // Frame loop only: runs what was posted before this call; posts made while running wait a frame.
  // Returns how many ran.
  static std::size_t Drain();
  static std::size_t Pending();
  static void Reset();

 private:
  struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
  };
  static State& state();
};

}  // namespace engine
