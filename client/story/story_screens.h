#pragma once
// StoryScreens: the screens the story director reaches that live in layers above it (the lobby,
// its reward-ad button, the credits and first-collect screens). The lobby and the button are
// reached by class name through the registry; the two ending screens through hooks the game's
// composition binds. A screen that is missing is logged and skipped, so the player always
// reaches the lobby.

#include <functional>
#include <string>
#include <string_view>

#include "client/core/enum_names.h"
#include "client/core/hook_list.h"
#include "client/data/direction_records.h"

namespace Vantor::StoryScreens {

// The lobby's notification the director sends; its receiver converts it by the member's name.
VT_ENUM(kLOBBY_NOTIFY, UpdateEpisodeIndex)

struct Hooks {
  // Pushes the credits (after an ending) or the first-collect screen (an ending collected for the
  // first time), filled with the ending row; `done` runs when it closes. False: not pushed.
  std::function<bool(const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done)> pushCredit;
  std::function<bool(const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done)> pushFirstCollect;
};
Hooks& GetHooks();
void ForEachHook(const Hooks& hooks, const HookVisitor& visit);

// Whether a full class name names that class, with or without a namespace.
bool IsClass(std::string_view fullName, std::string_view className);
// The registered name of a screen class, with or without its namespace; empty when none is.
std::string RegisteredName(std::string_view className);
// Shows the lobby layer and has it refresh its episode label. False when no lobby is registered.
bool ShowLobby();
// Shows or hides the lobby's random reward-ad button, when it is there.
void ShowRandomRewardAd(bool show);
// Through the hook; false (logged) when nothing can show that screen.
bool PushCredit(const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done);
bool PushFirstCollect(const BASE_DIRECTION_SEQ_DATA& ending, std::function<void()> done);
// A uniform integer from 1 to 100.
int RandomPercent();

}  // namespace Vantor::StoryScreens
