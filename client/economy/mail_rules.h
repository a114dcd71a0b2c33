#pragma once
// The mail box's rules apart from its screens: the remaining-life text of a mail, which mails are
// dead, the reward map of the mails shown (item code -> summed quantity, in order of first
// appearance) and the reward row that map shows.

#include <string>
#include <utility>
#include <vector>

#include "client/data/user_records.h"

namespace Vantor {

class DataManager;

namespace MailRules {

inline constexpr int kTEXT_DAYS = 610009;
inline constexpr int kTEXT_HOURS = 610010;
inline constexpr int kTEXT_MINUTES = 610011;

using RewardMap = std::vector<std::pair<int, int>>;

// "3 days", "5 hours", "12 minutes" for a remaining life in seconds (0 minutes once it is over).
std::string RemainText(double seconds);

RewardMap SumRewards(const std::vector<const MAIL_DATA*>& mails);

// The items the reward row shows: characters are left out, outfits are counted into one
// outfit icon (item 30005) with their number, after the other items.
RewardMap ShownRewards(const RewardMap& rewards, const DataManager& data);

// Mails whose rewards are still to collect.
bool HasUncollected(const MAIL_DATA& mail);

}  // namespace MailRules
}  // namespace Vantor
