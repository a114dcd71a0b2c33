#pragma once
// The evidence board, the investigation report and the case file as the lobby reaches them, and
// the illustration viewer and its sharing as the side stories and the credits reach them: the
// start-up binds these entries of the hub's hooks.

#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/story_screen_hooks.h"

namespace Vantor {

void BindCaseFileScreens(HubHooks& hooks, IllustHooks& illust);

}  // namespace Vantor
