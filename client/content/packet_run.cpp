/*
 * Guards a packet's completion so that it runs a single time, whether the packet calls it, returns
 * without calling it or throws.
 */
#include "client/content/packet_run.h"

#include <exception>

#include "platform/log/log.h"

namespace Vantor {

engine::Task RunPacket(std::string what, const std::function<engine::Task(std::function<void()>)>& start,
                       std::function<void()> completion) {
  // Shared, because the packet and this task hold separate copies of the action.
  auto finished = std::make_shared<bool>(false);
  auto once = [finished, completion] {
    if (*finished) return;
    *finished = true;
    if (completion) completion();
  };
  engine::Task task = start(once);
  try {
    co_await task;
  } catch (const std::exception& e) {
    engine::LogError("{} failed: {}", what, e.what());
  } catch (...) {
    engine::LogError("{} failed", what);
  }
  once();
}

}  // namespace Vantor
