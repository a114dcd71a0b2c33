#include "server/economy/offerwall.h"

#include "server/economy/tuning_keys.h"

namespace backend::economy {

std::optional<OfferwallCredit> HeldOfferwallCredit(const LogEntry& claim, const RuleContext& ctx) {
  // No credit store yet: nothing the client claims has been reported by the service.
  if (!ctx.trust_offerwall_claims) return std::nullopt;
  if (claim.said.size() != 1 || claim.said.begin()->first != kClover || claim.said.begin()->second <= 0) {
    return std::nullopt;
  }
  return OfferwallCredit{kClover, claim.said.begin()->second};
}

}  // namespace backend::economy
