#pragma once
// A handler bound by name from a screen template ("UILobby.OnTouchPlay"): a call to one component's
// registered handler. It does nothing once that component is gone.

#include <functional>
#include <string>

namespace engine {

struct Handler {
  std::string name;  // as written in the template, for diagnostics
  std::function<void()> call;

  explicit operator bool() const { return static_cast<bool>(call); }
  void operator()() const {
    if (call) call();
  }
};

}  // namespace engine
