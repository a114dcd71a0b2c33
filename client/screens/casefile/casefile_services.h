#pragma once
// What the case-file pages ask of the layers below them: the achievement service, the story
// director's ending tables, counts and replay, the shared-reward request, the lobby. The defaults
// are the game's own; tests stand in.

#include <functional>
#include <string>
#include <vector>

#include "client/core/hook_list.h"
#include "client/data/direction_records.h"
#include "client/data/game_enums.h"

namespace Vantor {

struct CaseFileServices {
  std::function<void(kACHIEVEMENT)> reportAchievement;
  // Plays the ending row again; false when it cannot.
  std::function<bool(int endingIndex)> endingReplay;
  // Records the share of an illustration on a service and grants its reward; `done` runs once merged.
  std::function<void(int shareType, int illustIndex, int itemCode, int qty, std::function<void()> done)>
      sharedReward;

  // The story director's ending tables and counts; empty without a director.
  std::function<std::vector<ENDING_SEQ_DATA>()> endingRows;
  std::function<std::vector<BAD_ENDING_DATA>()> badEndingRows;
  // Collected endings of a kind (0 every kind) and endings in the story.
  std::function<int(int type)> completeEndingCount;
  std::function<int()> endingCount;
  std::function<std::string(int sceneNumber)> endingName;
  // Hides the lobby while a replay plays.
  std::function<void()> hideLobby;

  static CaseFileServices& Get();
};

// Every entry has the game's own default.
void ForEachHook(const CaseFileServices& hooks, const HookVisitor& visit);

}  // namespace Vantor
