#pragma once
// Offerwall credits: the offerwall service reports each completed offer to the server itself, and
// the client's "Offerwall" entry only claims what the server holds for the account. Until credits
// arrive that way the server holds none, so no claim is granted, except where the service runs in
// the game's own process (the embedded backend, `trust_offerwall_claims`): there a claim of
// clovers is taken as the credit.

#include <optional>

#include "server/economy/economy_rules.h"
#include "server/economy/log_entry.h"

namespace backend::economy {

struct OfferwallCredit {
  int item = 0;
  long long qty = 0;
};

// The credit the server holds for `uid` that the entry claims; none when it holds none.
std::optional<OfferwallCredit> HeldOfferwallCredit(const LogEntry& claim, const RuleContext& ctx);

}  // namespace backend::economy
