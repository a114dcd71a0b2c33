/*
 * Works out what the mail screens show from the mail records. SumRewards adds up the rewards of
 * several mails by item code, and ShownRewards reduces such a list to the entries worth an icon.
 * RemainText words a time span in its largest fitting unit.
 */
#include "client/economy/mail_rules.h"

#include <algorithm>
#include <cmath>

#include "client/core/enum_names.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"

namespace Vantor::MailRules {
namespace {

constexpr double kDAY = 86400;
constexpr double kHOUR = 3600;

std::string Formatted(int code, long long n) {
  return FormatText(TextManager::Instance().GetBundleText(code), {std::to_string(n)});
}

}  // namespace

std::string RemainText(double seconds) {
  if (seconds <= 0) return Formatted(kTEXT_MINUTES, 0);
  if (seconds >= kDAY) return Formatted(kTEXT_DAYS, static_cast<long long>(seconds / kDAY));
  // Units are cut, not rounded: 90,000 seconds give 1 day, 7,199 give 1 hour and 59 give 0
  // minutes.
  if (seconds >= kHOUR) return Formatted(kTEXT_HOURS, static_cast<long long>(seconds / kHOUR));
  return Formatted(kTEXT_MINUTES, static_cast<long long>(std::fmod(seconds, kHOUR) / 60));
}

RewardMap SumRewards(const std::vector<const MAIL_DATA*>& mails) {
  RewardMap out;
  for (const MAIL_DATA* mail : mails) {
    for (const BASED_ITEM_DATA& reward : mail->REWARD) {
      // Codes keep the order in which they first appear, which a sorted map would lose.
      auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == reward.INDEX; });
      if (it == out.end()) {
        out.emplace_back(reward.INDEX, reward.QTY);
      } else {
        it->second += reward.QTY;
      }
    }
  }
  return out;
}

RewardMap ShownRewards(const RewardMap& rewards, const DataManager& data) {
  RewardMap out;
  int clothes = 0;
  for (const auto& [code, qty] : rewards) {
    if (engine::IsEnumMember(static_cast<kCHARACTER>(code))) continue;
    if (data.IsClothes(code)) {
      // Counts entries, not their QTY: two clothes codes become one icon with the number 2, placed
      // after the other items.
      ++clothes;
      continue;
    }
    out.emplace_back(code, qty);
  }
  if (clothes > 0) out.emplace_back(Constants::kITEM_CLOTHES_ICON, clothes);
  return out;
}

// A mail without rewards is never uncollected, even if it was not opened.
bool HasUncollected(const MAIL_DATA& mail) { return !mail.REWARD.empty() && mail.OBTAIN_DT == 0; }

}  // namespace Vantor::MailRules
