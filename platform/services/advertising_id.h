#pragma once
// The advertising identifier, as a phone's platform gives it: a random identifier kept per install
// (a file in the persistent data folder, readable by its owner only) that the player may reset.
// The answer always comes on a later frame, as the platform's does.

#include <functional>
#include <string>

namespace engine {

class AdvertisingId {
 public:
  // `done(id, tracking_enabled, error)`: the identifier, or an empty one with `error` set.
  using Callback = std::function<void(const std::string& id, bool tracking_enabled, const std::string& error)>;
  static void Request(Callback done);
  // Forgets the identifier; the next request makes a new one.
  static bool Reset();
};

}  // namespace engine
