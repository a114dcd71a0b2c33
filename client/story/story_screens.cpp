/*
 * Resolves screens at run time, so nothing here includes a lobby or ending-screen class. Lobby
 * calls search GameManager's registered names and do nothing when the search comes back empty.
 * Ending calls go through one shared Hooks object, and a false result means the caller must carry
 * on by itself.
 */
#include "client/story/story_screens.h"

#include <random>

#include "client/core/game_manager.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "platform/log/log.h"

namespace Vantor::StoryScreens {
namespace {

// An unbound hook and a hook that returns false end the same way: a warning and false, with done
// left uncalled here.
bool PushThrough(const decltype(Hooks::pushCredit)& hook, const char* what,
                 const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done) {
  if (hook && hook(ending, std::move(done))) return true;
  engine::LogWarning("story: no {} screen to show after ending {}; on to the lobby", what, ending.INDEX);
  return false;
}

}  // namespace

Hooks& GetHooks() {
  static Hooks hooks;
  return hooks;
}

void ForEachHook(const Hooks& h, const HookVisitor& visit) {
  // A third hook stops the build here until it is visited below and the count is raised.
  static_assert(HookCount(sizeof(Hooks)) == 2, "list every hook of StoryScreens::Hooks here");
  visit({"StoryScreens.pushCredit", bool(h.pushCredit)});
  visit({"StoryScreens.pushFirstCollect", bool(h.pushFirstCollect)});
}

bool IsClass(std::string_view fullName, std::string_view className) {
  if (fullName == className) return true;
  // The two characters before the class name must be "::" with a namespace ahead of them:
  // "Vantor::UILobby" matches "UILobby", while "OldUILobby" does not.
  return fullName.size() > className.size() + 2 && fullName.ends_with(className) &&
         fullName.substr(fullName.size() - className.size() - 2, 2) == "::";
}

std::string RegisteredName(std::string_view className) {
  for (const std::string& name : GameManager::Instance().RegisteredNames()) {
    if (IsClass(name, className)) return name;
  }
  return {};
}

bool ShowLobby() {
  const std::string lobby = RegisteredName("UILobby");
  if (lobby.empty()) return false;
  GameManager& gm = GameManager::Instance();
  gm.Show(lobby);
  gm.Notify(lobby, NotifyCode(kLOBBY_NOTIFY::UpdateEpisodeIndex));
  return true;
}

void ShowRandomRewardAd(bool show) {
  const std::string button = RegisteredName("UIRandomRewardAd");
  if (button.empty()) return;
  if (show) {
    GameManager::Instance().Show(button);
  } else {
    GameManager::Instance().Hide(button);
  }
}

bool PushCredit(const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done) {
  return PushThrough(GetHooks().pushCredit, "credits", ending, std::move(done));
}

bool PushFirstCollect(const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done) {
  // The screen comes up behind a fade, as the ending's last picture fades out.
  if (GetHooks().pushFirstCollect) GameManager::Instance().Push<UIFade>(Constants::kPREFAB_UI_FADE);
  return PushThrough(GetHooks().pushFirstCollect, "first-collect", ending, std::move(done));
}

int RandomPercent() {
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(1, 100)(random);
}

}  // namespace Vantor::StoryScreens
