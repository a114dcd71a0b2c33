#pragma once
// Lets the wait indicator follow a facade's static busy event: it attaches one callback at a time.

#include <functional>
#include <memory>
#include <string>

#include "client/core/multicast.h"
#include "client/core/progress_sources.h"

namespace Vantor {

// Registers `event` under `name` with the indicator's sources; call once at start-up.
inline bool AddBusyEventSource(const std::string& name, Multicast<bool>& (*event)()) {
  auto id = std::make_shared<int>(0);
  ProgressSources::Add(
      name,
      [id, event](std::function<void(bool)> f) {
        if (*id != 0) event().Remove(*id);
        *id = event().Add(std::move(f));
      },
      [id, event] {
        event().Remove(*id);
        *id = 0;
      });
  return true;
}

}  // namespace Vantor
