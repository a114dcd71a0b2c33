#pragma once
// The server's word on what a player owns. Every update is judged against the tables of the
// content the server hosts and against the stored data: a spend lowers exactly the price its
// table gives and grants exactly that thing, a gain raises exactly its reward (once where the rule
// says once), owned sets and intimacy grow only through such a request, the story moves as its
// tables allow, and hearts come on the server's clock. What passes becomes ledger rows.

#include <cstdint>
#include <string>
#include <vector>

#include "server/economy/content_tables.h"
#include "server/economy/count_changes.h"
#include "server/economy/refusal.h"
#include "server/economy/user_json.h"
#include "server/store.h"

namespace backend::economy {

// What an account was granted before, read only by the rules that grant once.
class History {
 public:
  virtual ~History() = default;
  virtual const std::vector<LedgerRow>& Ledger() = 0;
  virtual const std::vector<Json>& Log() = 0;
};

struct RuleContext {
  const ContentTables* tables = nullptr;  // none: every request that moves a count is refused
  std::int64_t now_ms = 0;                // the server's clock
  History* history = nullptr;
  // The clovers this update's offerwall claim spent of the account's credits (proven before the
  // rules run); 0: the update spent none.
  long long offerwall_clovers = 0;
};

// How far the client's stamps may run ahead of the server's clock (its clock is the server's
// time plus what has passed since, so only a little).
inline constexpr std::int64_t kClockSlackMs = 5000;

struct Ruling {
  Verdict refusal;
  std::vector<CountChange> changes;  // for the ledger
  std::string tag;                   // the ledger rows' tag
};

// Judges the step from `before` to `after` that `packet` makes; `log` is its "LOG" entry or null.
Ruling Judge(const Json& before, const Json& after, const Json& packet, const Json* log,
             const RuleContext& ctx);

}  // namespace backend::economy
