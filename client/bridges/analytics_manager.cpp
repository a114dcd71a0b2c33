/*
 * Turns moments of play and spending into named events. The game-event methods choose names and
 * values, and most pass through LogEvent, which writes the log, sends a Facebook event with the
 * value and then calls LogFirebaseEvent with the name alone. Select and Share call
 * LogFirebaseEvent directly because they carry parameters, while PurchaseAmount goes to Facebook
 * only.
 */
#include "client/bridges/analytics_manager.h"

#include "client/bridges/bridge_services.h"
#include "client/bridges/vt_facebook.h"
#include "client/data/data_manager.h"
#include "client/data/game_enums.h"
#include "platform/log/log.h"

namespace Vantor {

std::string CharacterName(int charCode) {
  const std::string_view name = EnumName(static_cast<kCHARACTER>(charCode));
  // A code without an enum member, say 99, becomes "99", so event names built from it are never
  // left without a suffix.
  return name.empty() ? std::to_string(charCode) : std::string(name);
}

void AnalyticsManager::Initialization(const std::string& uid) {
  BridgeServices::Instance().Analytics().SetUserId(uid);
}

void AnalyticsManager::LogEvent(const std::string& name, float value) {
  engine::LogInfo("analytics: {}", name);
  Fablemint::VtFacebook::Instance().LogAppEvent(name, value);
  LogFirebaseEvent(name);
}

void AnalyticsManager::LogFirebaseEvent(const std::string& name, const nlohmann::json& params) {
  BridgeServices::Instance().Analytics().Append("firebase", name, std::nullopt, params);
}

void AnalyticsManager::StartStory(int storyType) {
  if (storyType == kSTORY_PROLOGUE) LogEvent(kTYPE::Prologue_start, 0);
}

void AnalyticsManager::FinishStory(int storyType, const std::string& directionFile, int scenNumber) {
  switch (storyType) {
    case kSTORY_PROLOGUE:
      LogEvent(kTYPE::Prologue_end, 0);
      break;
    case kSTORY_MAIN: {
      // Keeps what follows the last underscore: "Main_Ep_03" gives "Episode03_clear". A name
      // without an underscore is used whole.
      const auto cut = directionFile.find_last_of('_');
      LogEvent(
          "Episode" + (cut == std::string::npos ? directionFile : directionFile.substr(cut + 1)) + "_clear",
          0);
      break;
    }
    case kSTORY_HIDDEN_ENDING:
      // The specific ending goes out first with its value, then the shared Ending event with 0. A
      // bad ending sends only the shared one.
      LogEvent(kTYPE::Ending_Hidden, 15);
      LogEvent(kTYPE::Ending, 0);
      break;
    case kSTORY_HAPPY_ENDING:
      LogEvent(kTYPE::Ending_Happy, 10);
      LogEvent(kTYPE::Ending, 0);
      break;
    case kSTORY_NORMAL_ENDING:
      LogEvent("Ending_Normal" + std::to_string(scenNumber), 0);
      LogEvent(kTYPE::Ending, 0);
      break;
    case kSTORY_BAD_ENDING:
      LogEvent(kTYPE::Ending, 0);
      break;
    default:
      break;
  }
}

void AnalyticsManager::Purchase(const std::string& productId, bool firstPurchase) {
  // A first purchase of "p1" sends four events: First_purchase, First_purchase_p1, Cash_purchase
  // and Cash_purchase_p1. Later ones send the last two.
  if (firstPurchase) {
    LogEvent(kTYPE::First_purchase, 2);
    LogEvent("First_purchase_" + productId, 0);
  }
  LogEvent(kTYPE::Cash_purchase, 0);
  LogEvent("Cash_purchase_" + productId, 0);
}

void AnalyticsManager::PurchaseAmount(float price, const std::string& currency) {
  Fablemint::VtFacebook::Instance().LogPurchaseEvent(price, currency);
}

void AnalyticsManager::MultipleRounds(int completeCount, int mainIndex) {
  if (completeCount >= 1 && mainIndex == kMAIN_INDEX_FOR_LOG) LogEvent(kTYPE::Multiple_rounds, 0);
}

void AnalyticsManager::BuyEpisode(int charCode, int scenNumber) {
  LogEvent("Episode_" + CharacterName(charCode) + "_" + std::to_string(scenNumber), 0);
}

void AnalyticsManager::BuyClothes(const nlohmann::json& clothes) {
  if (!clothes.is_object()) return;
  const auto& table = DataManager::Instance().m_ListOfClothesData;
  for (const auto& [key, value] : clothes.items()) {
    int index = 0;
    try {
      std::size_t used = 0;
      index = std::stoi(key, &used);
      // std::stoi stops at the first non-digit: "12a" gives 12 with `used` 2 against a size of 3,
      // so the key is skipped.
      if (used != key.size()) continue;
    } catch (const std::exception&) {
      // Text that is no number, or one too large for int, throws; only that key is passed over.
      continue;
    }
    for (const auto& row : table) {
      if (row.INDEX == index) {
        LogEvent("Clover_clothes_" + CharacterName(row.CHAR_CODE), 3);
        // One event per key, even if the table repeats an index.
        break;
      }
    }
  }
}

void AnalyticsManager::ChangeCharacter(int charCode) {
  LogEvent("Change_character_" + CharacterName(charCode), 0);
}

void AnalyticsManager::Select(kTYPE type, const std::string& directionFile, int index, int select,
                              int round) {
  LogFirebaseEvent(std::string(EnumName(type)),
                   {{"NAME", directionFile}, {"INDEX", index}, {"SELECT", select}, {"ROUND", round}});
}

void AnalyticsManager::Share(kTYPE type, int itemIndex, bool rewarded) {
  LogFirebaseEvent(std::string(EnumName(type)), {{"NAME", itemIndex}, {"REWARD_COUNT", rewarded ? 1 : 0}});
}

}  // namespace Vantor
