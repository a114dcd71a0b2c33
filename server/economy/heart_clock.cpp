/*
 * Computes how many of the empty heart slots the clock has filled, from the stored period start,
 * the ads watched and the tables' charging time.
 */
#include "server/economy/heart_clock.h"

#include <algorithm>

#include "server/economy/economy_rules.h"
#include "server/economy/tuning_keys.h"

namespace backend::economy {

long long HeartsDue(const ContentTables& tables, const Json& data, std::int64_t now_ms) {
  const long long empty = kMaxHearts - CountOf(data, "ITEM", kHeart);
  if (empty <= 0) return 0;
  const auto heart = data.find("HEART");
  const std::int64_t began = heart != data.end() && heart->is_object() && heart->contains("CONSUME_DT")
                                 ? TimeOf((*heart)["CONSUME_DT"]).value_or(0)
                                 : 0;
  // No period has begun: every empty slot is due.
  if (began == 0) return empty;
  const long long period_ms = tables.Value(kValueHeartChargingTime).value_or(0) * 1000;
  if (period_ms <= 0) return empty;
  const long long ads = IntAt(data, "HEART", "AD_QTY", 0);
  const long long reduction_ms = tables.Value(kValueHeartAdReduction).value_or(0) * 1000 * std::max(0LL, ads);
  // With a period of 600 s, one ad worth 60 s and 1,140 s gone, this is 1,205,000 ms, so 2 hearts
  // are due if 2 slots are empty. A start ahead of the clock makes it small or negative and yields
  // 0.
  const long long passed = now_ms - began + reduction_ms + kClockSlackMs;
  if (passed < period_ms) return 0;
  return std::min(empty, std::max(1LL, passed / period_ms));
}

}  // namespace backend::economy
