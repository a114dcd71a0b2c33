// The start-up asks the platform for the advertising identifier and goes on without waiting; the
// answer is not used here, and the identifier itself is never logged.

#include "client/core/advertising_id_step.h"


#include "platform/log/log.h"
#include "platform/services/advertising_id.h"

namespace Vantor {

void RequestAdvertisingId() {
  engine::AdvertisingId::Request([](const std::string& id, bool /*tracking_enabled*/, const std::string& error) {
    if (id.empty()) engine::LogWarning("start-up: no advertising identifier ({})", error);
  });
}

}  // namespace Vantor
