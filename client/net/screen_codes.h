#pragma once
// Notification codes the requests send to screens that live in layers above this one. Each
// receiver converts a code to its own kNOTIFY by the member's name.

#include "client/core/enum_names.h"

namespace Vantor {

VT_ENUM(kSCREEN_CODE, UpdateKey, UpdateClover, UpdateHeart, Refresh, RefreshProgress, NewEvidence,
        SignInSuccess, SignInFailure, SignOut, UpdateEpisodeIndex, UpdateRecommandProuct)

}  // namespace Vantor
