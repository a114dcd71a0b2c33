// The story director's entries in the title's and the request channel's hooks, installed with the
// other services at start-up: the director is made after a sign-in and destroyed on sign-out, and
// the channel reads the kind being played and the ending counts from it.

#include "client/story/story_wiring.h"

#include "client/core/startup_steps.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "client/story/script_manager.h"
#include "platform/scene/scene.h"

namespace Vantor {

void InstallStoryHooks(TitleHooks& title, NetworkHooks& network) {
  title.initStoryDirector = [] { ScriptManager::Instance().Initialization(); };
  network.destroyStoryDirector = [] {
    ScriptManager* director = ScriptManager::Existing();
    if (director == nullptr) return;
    director->DisposeObject();
    // The stepper keeps its object on disposal; a sign-out ends it, and the next sign-in makes a fresh one.
    engine::DestroyImmediate(&director->gameObject());
  };
  network.playingSideStory = [] {
    const ScriptManager* director = ScriptManager::Existing();
    return director != nullptr && director->IsSideStory();
  };
  network.completeEndingCount = [](int type) {
    const ScriptManager* director = ScriptManager::Existing();
    return director != nullptr ? director->GetCompleteEndingCount(type) : 0;
  };
  network.storyBadEndingCount = [] {
    const ScriptManager* director = ScriptManager::Existing();
    return director != nullptr ? director->GetBadEndingCount() : 0;
  };
}

}  // namespace Vantor

VT_STARTUP_STEP(Vantor::kSTARTUP::ServicesInit, "story", [] {
  Vantor::InstallStoryHooks(Vantor::GetTitleHooks(), Vantor::NetworkManager::Instance().Hooks());
})
