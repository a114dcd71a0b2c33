#pragma once
// The item codes and the VALUE-table keys the economy rules read.

#include "server/economy/content_tables.h"

namespace backend::economy {

inline constexpr int kKey = 1000;
inline constexpr int kHeart = 1001;
inline constexpr int kClover = 2000;
inline constexpr int kMaxHearts = 3;  // the hearts the clock fills up to

inline constexpr int kSideStoryType = 5;  // DIRECTION_SEQ TYPE of a side story
inline constexpr int kBadEndingType = 94;
inline constexpr int kNormalEndingType = 93;
inline constexpr int kSkippableScene = 3;  // the prologue may be skipped up to this scene

// The ledger's tag for the image-choice tutorial's reward, which has no log entry.
inline constexpr const char* kTutorialLedgerTag = "ImageSelectTutorial";

inline constexpr int kValueLinkReward = 8101;
inline constexpr int kValueCharacterBuyPrice = 30000;
inline constexpr int kValueCharacterAddAppeal = 30001;
inline constexpr int kValueCharacterChangePrice = 30002;
inline constexpr int kValueOutfitPrice = 30003;
inline constexpr int kValueTutorialReward = 51000;
inline constexpr int kValueInvestigationDelay = 51011;  // seconds
inline constexpr int kValueInvestigationMax = 51012;
inline constexpr int kValueBadEndingHearts = 51301;
inline constexpr int kValueHeartPrice = 51302;
inline constexpr int kValueHeartAdReduction = 51303;   // seconds per ad
inline constexpr int kValueHeartAdDelay = 51304;       // seconds
inline constexpr int kValueHeartChargingTime = 51305;  // seconds
inline constexpr int kValueAdDelay = 52001;            // seconds
inline constexpr int kValueAdReward = 52002;
inline constexpr int kValueNickPrice = 621000;
inline constexpr int kValueShareReward = 623100;

// The highest intimacy: the top of the last level.
long long MaxIntimacy(const ContentTables& tables);
// The intimacy level of `points`; 0 below every level.
int LevelOf(const ContentTables& tables, long long points);

}  // namespace backend::economy
