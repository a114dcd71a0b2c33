#pragma once
// The evidence board, the investigation report and the case file as the lobby reaches them: the
// start-up binds these entries of the hub's hooks.

#include "client/screens/hub/hub_hooks.h"

namespace Vantor {

void BindCaseFileScreens(HubHooks& hooks);

}  // namespace Vantor
