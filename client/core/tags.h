#pragma once
// Scene tags: the tag's text is the member's name.

#include "client/core/enum_names.h"

namespace Vantor {

VT_ENUM(kTAG, UIRoot, MainCamera, AudioSourceForBGM, AudioSourceForEffect, AudioSourceForVoice,
        InputTouchObject, Initialization, CrossPromotion, Tutorial)

}  // namespace Vantor
