#pragma once
// The purchase part of an update: the mails that deliver bought products, their "PURCHASE"
// entries and the request's "PAYLOAD". A client writes a new mail only this way, and only what the
// server can prove is kept:
//   - a store purchase carries the store's receipt in its mail ("PROOF"), made for this account
//     and listing this product and transaction; each transaction is granted once per account (a
//     repeated delivery is answered without granting again);
//   - a page visit (a shop entry with ADS set) has no transaction and no receipt, and is granted
//     at most MAX_PURCHASE times per account;
//   - a restore carries the receipt of a transaction the account already owns, once per
//     transaction;
//   - the mail's reward is exactly the shop entry's items, and the mail holds nothing else.
// Existing mails may only be opened, collected ("OPEN_DT", "OBTAIN_DT") or deleted here; what
// those mean for the counts is the economy's to check.

#include <functional>
#include <string>

#include "server/economy/content_tables.h"
#include "server/store.h"

namespace backend::proofs {

struct PurchaseContext {
  std::string uid;
  std::string store_public_key;
  // The shop entry that sells a product id; null when none does.
  std::function<const economy::ShopRow*(int product)> shop;
  std::int64_t now_ms = 0;
};

struct PurchaseResult {
  int error = 0;       // 0, or a code of error_codes.h; the transaction must then not commit
  std::string detail;  // why, for the server's log (never a receipt)
  // The top-level keys the purchases changed ("MAIL", "PURCHASE"), with their stored values.
  Json answer = Json::object();
};

// Whether the packet holds anything for TakePurchases, cheaply.
bool HasPurchasePart(const Json& packet);

// Checks the purchase part of `packet` against `data` and the shop, applies what it proves to
// `data`, records the purchases in `t`, and removes the whole part from `packet` (so the rest
// applies as any update). On an error nothing it did may be kept.
PurchaseResult TakePurchases(Json& packet, Json& data, const PurchaseContext& context, Transaction& t);

}  // namespace backend::proofs
