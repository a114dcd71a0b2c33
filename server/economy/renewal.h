#pragma once
// The one-time move of an account kept under the old story rules: its progress is wiped and what
// it paid for under the old rules is refunded by mail. The server does it at sign-in, from the
// legacy tables, so no client computes its own refund.

#include <cstdint>

#include "server/economy/content_tables.h"
#include "server/economy/user_json.h"

namespace backend::economy {

// Renews `data` when its "RENEWAL" is 0; false when there was nothing to renew.
bool RenewLegacyAccount(Json& data, const ContentTables& tables, std::int64_t now_ms);

}  // namespace backend::economy
