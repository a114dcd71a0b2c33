#pragma once
// How a provider sign-in ended, as the identity layer reports it to the get-all.

#include "client/core/enum_names.h"

namespace Vantor {

VT_ENUM(kAUTH_STATE, Success, Failure, Cancel, CallGameCenter)

}  // namespace Vantor
