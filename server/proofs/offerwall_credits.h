#pragma once
// Offerwall credits. An offerwall service reports each finished offer to the server itself, as a
// signed callback: a signed record (platform/services/signed_record.h) whose body names the
// credit's "id", the "account" it pays, the "network" and a whole "amount" of clovers. The server
// keeps each credit once for its account; the game's `Offerwall` log entry then claims clovers,
// never more than the account holds unclaimed, and the claim spends what it took. So a forged
// entry, a repeated claim and a repeated callback all come to nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/store.h"

namespace backend::proofs {

// The answer to the service: 200 when the credit is kept (or was kept before: a repeated
// delivery), 400 for a record that does not check, 404 for an account the server does not know.
struct CreditAnswer {
  int status = 200;
  std::string message;
};
CreditAnswer ReceiveOfferwallCredit(std::string_view record, std::string_view public_key_pem, Store& store,
                                    std::int64_t now_ms);

// Whether the packet's log entry claims offerwall clovers.
bool ClaimsOfferwall(const Json& packet);

struct ClaimResult {
  int error = 0;          // 0, or a code of error_codes.h
  std::string detail;     // why, for the server's log
  long long clovers = 0;  // what the claim spent of the credits
};
// Spends what the packet's `Offerwall` entry claims from the account's unclaimed credits.
ClaimResult ClaimOfferwall(const Json& packet, const std::string& uid, std::int64_t now_ms, Transaction& t);

}  // namespace backend::proofs
