#pragma once
// Offerwall credits: the offerwall service reports each completed offer to the server itself
// (server/proofs/offerwall_credits.h), and the client's "Offerwall" entry only claims what the
// server holds for the account. The claim has spent those credits before the rules run; here the
// entry's clovers must be exactly what it spent.

#include <optional>

#include "server/economy/economy_rules.h"
#include "server/economy/log_entry.h"

namespace backend::economy {

struct OfferwallCredit {
  int item = 0;
  long long qty = 0;
};

// The credit the entry claims, as spent of the account's credits; none when it spent none.
std::optional<OfferwallCredit> HeldOfferwallCredit(const LogEntry& claim, const RuleContext& ctx);

}  // namespace backend::economy
