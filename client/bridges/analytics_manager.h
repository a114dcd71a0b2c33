#pragma once
// AnalyticsManager: named events about play and spending, sent to the game's analytics back-end
// (by name; some with parameters) and as Facebook app events with a value. The names, values and
// parameters are what the analytics dashboards read, so they are sent exactly as written here.

#include <nlohmann/json.hpp>
#include <string>

#include "client/core/enum_names.h"
#include "client/core/singleton.h"
#include "client/data/story_kinds.h"

namespace Vantor {

class AnalyticsManager : public SingletonObject<AnalyticsManager> {
 public:
  VT_MEMBER_ENUM(kTYPE, Iap, Prologue_start, Prologue_end, Ending, Ending_Happy, Ending_Hidden, Report_Click,
                 Clover_record, Key_record, Clover_sidestory, First_purchase, Cash_purchase,
                 Adclick_freeclover, Use_key, First_clover_use, Multiple_rounds, Multiple_rounds_Bad,
                 SELECT_IMG_PURCHASE, SELECT_IMG_CHOICE, SELECT_NORMAL_PURCHASE, SELECT_NORMAL_CHOICE,
                 BANNER_SHOP_CONDITION, SHARE_TWITTER, SHARE_FACEBOOK, SHARE_INSTAGRAM)

  static constexpr int kMAIN_INDEX_FOR_LOG = 4;

  // Story types of the finish events.
  static constexpr int kSTORY_PROLOGUE = StoryKind::kPrologue;
  static constexpr int kSTORY_MAIN = StoryKind::kMainStory;
  static constexpr int kSTORY_HIDDEN_ENDING = StoryKind::kHiddenEnding;
  static constexpr int kSTORY_HAPPY_ENDING = StoryKind::kHappyEnding;
  static constexpr int kSTORY_NORMAL_ENDING = StoryKind::kNormalEnding;
  static constexpr int kSTORY_BAD_ENDING = StoryKind::kBadEnding;

  // The analytics user id is the account UUID.
  void Initialization(const std::string& uid);

  // Debug log, Facebook app event with the value, analytics event by name without parameters.
  void LogEvent(const std::string& name, float value);
  void LogEvent(kTYPE type, float value) { LogEvent(std::string(EnumName(type)), value); }
  // To the analytics back-end only.
  void LogFirebaseEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

  // ---- the game's events ----
  void StartStory(int storyType);
  // `directionFile` names a main episode; `scenNumber` a normal ending.
  void FinishStory(int storyType, const std::string& directionFile, int scenNumber);
  void ReportClick() { LogEvent(kTYPE::Report_Click, 0); }
  void BuyEvidence(bool withKeys) { LogEvent(withKeys ? kTYPE::Key_record : kTYPE::Clover_record, 0); }
  void BuySideStory() { LogEvent(kTYPE::Clover_sidestory, 0); }
  void Purchase(const std::string& productId, bool firstPurchase);
  void PurchaseAmount(float price, const std::string& currency);
  void AdClickFreeClover() { LogEvent(kTYPE::Adclick_freeclover, 0.01F); }
  void UseKey() { LogEvent(kTYPE::Use_key, 0); }
  void FirstCloverUse() { LogEvent(kTYPE::First_clover_use, 0.1F); }
  // A confirmed story finish: sent when the story was completed before and the main index is 4.
  void MultipleRounds(int completeCount, int mainIndex);
  void BannerShopCondition() { LogEvent(kTYPE::BANNER_SHOP_CONDITION, 0); }
  void BuyEpisode(int charCode, int scenNumber);
  // One event per outfit of the merged "CLOTHES" node that the outfit table knows.
  void BuyClothes(const nlohmann::json& clothes);
  void ChangeCharacter(int charCode);
  // One of the four SELECT_* events.
  void Select(kTYPE type, const std::string& directionFile, int index, int select, int round);
  // One of the three SHARE_* events.
  void Share(kTYPE type, int itemIndex, bool rewarded);
  // The ad facade's impressions, by name only.
  void Impression(const std::string& name) { LogFirebaseEvent(name); }

 private:
  friend class SingletonObject<AnalyticsManager>;
  AnalyticsManager() = default;
};

// The kCHARACTER member name of a character code, or the number for a code with no member.
std::string CharacterName(int charCode);

}  // namespace Vantor
