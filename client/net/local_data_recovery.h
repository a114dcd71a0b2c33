#pragma once
// LocalDataRecovery: when the game's own backend did not start because the progress saved on this
// device is damaged, the title says so, in place of a connection popup whose retry cannot help,
// and offers the way on: restore the last good copy, or start over after a clear warning. A file
// that could not be read just now is only tried again: nothing is given up on that account.
//
//   if (!LocalDataRecovery::Offer([] { ...go on with validation... })) ...go on at once...

#include <cstdint>
#include <functional>
#include <string>

namespace Vantor {

class LocalDataRecovery {
 public:
  static constexpr int kTEXT_DAMAGED_WITH_COPY = 40110;
  static constexpr int kTEXT_RESTORE = 40111;
  static constexpr int kTEXT_START_OVER = 40112;
  static constexpr int kTEXT_DAMAGED_WITHOUT_COPY = 40113;
  static constexpr int kTEXT_START_OVER_WARNING = 40114;
  static constexpr int kTEXT_UNREADABLE = 40115;
  static constexpr int kTEXT_QUIT = 40116;
  static constexpr int kTEXT_TRY_AGAIN = 40117;
  static constexpr int kTEXT_RESTORED = 40118;

  // False when the backend's last check found no such trouble. Otherwise the question is up, and
  // `resume` runs once the backend has started.
  static bool Offer(std::function<void()> resume);

  // The copy's time as the player reads it, in the device's local time.
  static std::string TimeText(std::int64_t epoch_ms);
};

}  // namespace Vantor
