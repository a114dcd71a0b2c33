#pragma once
// The managers whose connections the wait indicator follows (downloads, the backend, the store,
// ads, packets). The game's composition adds, for each, how to attach a connect/disconnect callback
// to it and how to detach it again, so the indicator needs no knowledge of them.

#include <functional>
#include <string>
#include <vector>

#include "client/core/multicast.h"

namespace Vantor {

class ProgressSources {
 public:
  using Callback = std::function<void(bool connected)>;
  using Attach = std::function<void(Callback)>;
  using Detach = std::function<void()>;

  static void Add(std::string name, Attach attach, Detach detach);
  // A source that is a static busy event: the indicator's one callback is its listener.
  static void AddEvent(std::string name, Multicast<bool>& (*event)());
  static void Remove(const std::string& name);
  // Attaches `callback` to every source, or to the one named.
  static void AttachAll(const Callback& callback);
  static bool AttachOne(const std::string& name, const Callback& callback);
  static void DetachAll();
  static bool DetachOne(const std::string& name);
  [[nodiscard]] static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace Vantor
