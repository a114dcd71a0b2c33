#pragma once
// What the request channel asks of layers above it (identity providers, the story director, the
// ad, store, analytics and achievement facades, the title and shop screens). The game's composition
// binds every entry; an optional one has a default here, and an unset one is skipped, or logged
// where the player would miss it.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "client/core/hook_list.h"
#include "client/data/game_enums.h"
#include "client/net/auth_state.h"

namespace Vantor {

struct NetworkHooks {
  // ---- sign-in and sign-out ----
  // Signs in with the login type's provider (Guest included) and reports how it went. Optional: a
  // guest signs in on the backend connection, any other type fails.
  std::function<void(kLOGIN_TYPE, std::function<void(kAUTH_STATE)>)> providerSignIn;
  // Signs out of the provider's own SDK (Google games services, Twitter, Facebook).
  std::function<void(kLOGIN_TYPE)> providerSignOut;
  // Dispose what lives only while signed in: the active-time tracker, the store manager.
  std::function<void()> disposeActiveUserTracker;
  std::function<void()> disposeStore;
  std::function<void()> hideBanner;
  // Destroys the story director's object.
  std::function<void()> destroyStoryDirector;
  // Pushes the title screen after a sign-out cleared the stack. Unset: logged.
  std::function<void()> pushTitle;
  // Closes the settings screen after a progress reset.
  std::function<void()> closeSettings;

  // ---- follow-ups of merged answers ----
  std::function<void(kACHIEVEMENT)> reportAchievement;
  // Completed endings of a type (91 hidden ... 95 side story); unset: 0.
  std::function<int(int endingType)> completeEndingCount;
  // The bad endings the story holds; unset: the last bad-ending achievement is not checked.
  std::function<int()> storyBadEndingCount;
  // Analytics: outfits bought (the answer's "CLOTHES" node), a finished round step, a purchase.
  std::function<void(const nlohmann::json& clothes)> analyticsBuyClothes;
  std::function<void()> analyticsMultipleRounds;
  std::function<void(const std::string& productId)> analyticsPurchase;
  // Plays an effect sound of the Effect bundle by name ("Purchase").
  std::function<void(const std::string& name)> playEffect;
  // Shows one mail in the mail popup's detail state.
  std::function<void(std::int64_t mailId)> showMailDetail;
  // True when the story director is playing a side story.
  std::function<bool()> playingSideStory;
  // The ad network's proof of the rewarded video just watched (empty when none came), handed to
  // the backend with the reward request; unset: no proof is sent.
  std::function<std::string()> takeAdRewardProof;
};

void ForEachHook(const NetworkHooks& hooks, const HookVisitor& visit);

}  // namespace Vantor
