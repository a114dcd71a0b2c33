#pragma once
// What the title and transfer screens ask of the layers above this one: client validation, the
// services a signed-in player needs, the store and the lobby. The game's composition binds every
// entry; an optional one has a default here, and an unset one is skipped, or logged where the
// player would miss it.

#include <functional>
#include <string>
#include <vector>

#include "client/core/hook_list.h"

namespace Vantor {

struct TitleHooks {
  // Pushes the client-validation screen. Unset: validation is skipped, and logged.
  std::function<void()> pushValidClient;
  // Optional. Quits the app (the platform activity). Unset: the frame loop stops.
  std::function<void()> quitApp;
  // Opens a store page in the platform's browser.
  std::function<void(const std::string& url)> openURL;

  // ---- after a sign-in, in this order ----
  std::function<void()> initPushManager;
  // The player does not consent to personal data being sold (the ad SDK's flags).
  std::function<void()> doNotSell;
  std::function<void()> initAds;
  std::function<void()> initStoryDirector;
  std::function<void()> initEpisodes;
  std::function<void(const std::string& uuid)> initAnalytics;
  std::function<void(const std::vector<std::string>& names, const std::vector<std::string>& ids)> initAchievements;
  // Subscribes the purchase handler, then initialises the store with the products; `ready` runs
  // once the store has initialised. Unset: the store counts as ready at once, and it is logged.
  std::function<void(const std::vector<std::string>& productIds, std::function<void()> ready)> initStore;
  // Pushes the lobby. Unset: logged.
  std::function<void()> pushLobby;
};

TitleHooks& GetTitleHooks();
void ForEachHook(const TitleHooks& hooks, const HookVisitor& visit);
// Through the quit hook, else by stopping the frame loop.
void QuitApp();

}  // namespace Vantor
