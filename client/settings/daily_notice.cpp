/*
 * Remembers one time as decimal text in the preference store, written by MarkShown and compared by
 * IsDue.
 */
#include "client/settings/daily_notice.h"

#include <string>

#include "client/core/date_time.h"
#include "client/core/preference_manager.h"

namespace Fablemint {

bool DailyNotice::IsDue(std::int64_t now) {
  const std::string stored = Vantor::PreferenceManager::Instance().LoadString(kPREF_KEY);
  if (stored.empty()) return true;
  std::int64_t last = 0;
  try {
    last = std::stoll(stored);
  } catch (const std::exception&) {
    // Text that is no number, or too large, counts as never shown.
    return true;
  }
  // Calendar days, not 24 hours: 23:50 and then 00:10 is due.
  const auto a = Vantor::DateTime::Local(now);
  const auto b = Vantor::DateTime::Local(last);
  return a.year != b.year || a.month != b.month || a.day != b.day;
}

void DailyNotice::MarkShown(std::int64_t now) {
  Vantor::PreferenceManager::Instance().SaveString(kPREF_KEY, std::to_string(now));
}

}  // namespace Fablemint
