#pragma once

namespace Vantor {

// Asks the platform for the advertising identifier; nothing waits for the answer.
void RequestAdvertisingId();

}  // namespace Vantor
