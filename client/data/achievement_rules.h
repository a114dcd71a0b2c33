#pragma once
// Which achievements an event reaches. Each rule is here once; the place where its event happens
// reports what the rule returns (reports of complete ones are skipped by the achievement facade).

#include <vector>

#include "client/data/game_enums.h"

namespace Vantor::AchievementRules {

using List = std::vector<kACHIEVEMENT>;

// A choice was taken: image choices taken so far and those the SELECT table holds. A table without
// image choices (not loaded yet) never gives the "every image choice" one.
List ChoiceTaken(int imageChoicesTaken, int imageChoicesInTable);
// The clover count shown.
List CloverCount(int clovers);
// An ending of `endingType` (kind 91 hidden, 92 happy, 93 normal) was collected: the completed
// normal endings of the user data and the collected normal endings of the story.
List EndingReset(int endingType, int completeNormalEndingCount, int collectedNormalEndings);
// Bad endings: the user's count of completed ones, the story's collected ones and how many the
// story holds (0: not known, so the "every bad ending" one is not given).
List BadEndings(int completeBadEndingCount, int collectedBadEndings, int badEndingsInStory);
// Keys spent over the account's life.
List KeysSpent(int keys);
List SideStoryFinished(int completedSideStories);
List CharacterBought(int boughtCharacters);
// Profiles opened in the case file on this device.
List ProfileOpened(int openedProfiles);

}  // namespace Vantor::AchievementRules
