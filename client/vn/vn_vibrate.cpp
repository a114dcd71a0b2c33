/*
 * Passes vibration requests to one process-wide callback, which can be replaced at any time; until
 * one is set, a request only logs a warning.
 */
#include "client/vn/vn_script_manager.h"

namespace Vantor {
namespace {
std::function<void(int)>& Vibrator() {
  static std::function<void(int)> vibrator;
  return vibrator;
}
}  // namespace

void VNSetVibrator(std::function<void(int)> vibrator) { Vibrator() = std::move(vibrator); }

void VNVibrate(int milliseconds) {
  if (Vibrator()) {
    Vibrator()(milliseconds);
  } else {
    engine::LogWarning("episode: a row asks for {} ms of vibration and no vibrator is set", milliseconds);
  }
}

}  // namespace Vantor
