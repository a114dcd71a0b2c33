#pragma once
// The side-story list, the credits, the first-collect card and the tutorials, bound into the hooks
// through which the lobby and the story director reach them.

#include "client/screens/hub/hub_hooks.h"
#include "client/story/story_screens.h"

namespace Vantor {

void BindHubStoryScreens(HubHooks& hub, StoryScreens::Hooks& story);

}  // namespace Vantor
