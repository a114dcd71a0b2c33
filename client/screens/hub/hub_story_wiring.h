#pragma once
// The side-story list, the credits, the first-collect card, the tutorials and the character
// episodes' chat view, bound into the hooks through which the lobby and the story directors reach
// them.

#include "client/screens/hub/hub_hooks.h"
#include "client/story/episode_manager.h"
#include "client/story/story_screens.h"

namespace Vantor {

void BindHubStoryScreens(HubHooks& hub, StoryScreens::Hooks& story, EpisodeManager::Screens& episodes);

}  // namespace Vantor
