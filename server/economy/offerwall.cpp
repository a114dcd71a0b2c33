/*
 * Grants an offerwall credit only when the entry's single stated item is clovers in exactly the
 * amount the context holds.
 */
#include "server/economy/offerwall.h"

#include "server/economy/tuning_keys.h"

namespace backend::economy {

std::optional<OfferwallCredit> HeldOfferwallCredit(const LogEntry& claim, const RuleContext& ctx) {
  if (ctx.offerwall_clovers <= 0) return std::nullopt;
  // The size test guards begin().
  if (claim.said.size() != 1 || claim.said.begin()->first != kClover ||
      claim.said.begin()->second != ctx.offerwall_clovers) {
    return std::nullopt;
  }
  return OfferwallCredit{kClover, claim.said.begin()->second};
}

}  // namespace backend::economy
