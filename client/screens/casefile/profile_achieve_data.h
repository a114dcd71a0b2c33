#pragma once
// PROFILE_ACHIEVE_DATA: the characters whose profiles were opened on this device, kept in the
// preference store in the clear, for the achievement of reading every profile.

#include <vector>

#include "platform/json/record.h"

namespace Vantor {

struct PROFILE_ACHIEVE_DATA {
  std::vector<int> COMPLETE;
  VT_RECORD(PROFILE_ACHIEVE_DATA, COMPLETE)
};

}  // namespace Vantor
