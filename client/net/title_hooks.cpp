/*
 * Keeps the single shared table of title hooks, lists which of them are bound, and quits the app
 * through its hook or, without one, through the running app.
 */
#include "client/net/title_hooks.h"

#include "platform/app/app.h"

namespace Vantor {

TitleHooks& GetTitleHooks() {
  static TitleHooks hooks;
  return hooks;
}

void ForEachHook(const TitleHooks& h, const HookVisitor& visit) {
  // A new hook changes the size of the struct and stops the build here until the count and the
  // list below are both brought up to date.
  static_assert(HookCount(sizeof(TitleHooks)) == 12, "list every hook of TitleHooks here");
  visit({"TitleHooks.pushValidClient", bool(h.pushValidClient)});
  visit({"TitleHooks.quitApp", bool(h.quitApp), true});
  visit({"TitleHooks.openURL", bool(h.openURL)});
  visit({"TitleHooks.initPushManager", bool(h.initPushManager)});
  visit({"TitleHooks.doNotSell", bool(h.doNotSell)});
  visit({"TitleHooks.initAds", bool(h.initAds)});
  visit({"TitleHooks.initStoryDirector", bool(h.initStoryDirector)});
  visit({"TitleHooks.initEpisodes", bool(h.initEpisodes)});
  visit({"TitleHooks.initAnalytics", bool(h.initAnalytics)});
  visit({"TitleHooks.initAchievements", bool(h.initAchievements)});
  visit({"TitleHooks.initStore", bool(h.initStore)});
  visit({"TitleHooks.pushLobby", bool(h.pushLobby)});
}

void QuitApp() {
  // With neither a hook nor a current app the call does nothing.
  if (auto& quit = GetTitleHooks().quitApp) {
    quit();
  } else if (engine::App* app = engine::App::Current()) {
    app->Quit();
  }
}

}  // namespace Vantor
