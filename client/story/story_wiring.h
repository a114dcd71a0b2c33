#pragma once
// The story director's entries in the title's and the request channel's hooks. Start-up installs
// them; a test may too.

#include "client/net/network_hooks.h"
#include "client/net/title_hooks.h"

namespace Vantor {

void InstallStoryHooks(TitleHooks& title, NetworkHooks& network);

}  // namespace Vantor
