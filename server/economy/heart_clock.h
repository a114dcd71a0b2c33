#pragma once
// Hearts refill on the server's clock: one per charging time since the period began
// (HEART.CONSUME_DT), each watched ad shortening the period, up to the full row.

#include <cstdint>

#include "server/economy/content_tables.h"
#include "server/economy/user_json.h"

namespace backend::economy {

// How many hearts the clock has refilled by `now_ms` for the stored data.
long long HeartsDue(const ContentTables& tables, const Json& data, std::int64_t now_ms);

}  // namespace backend::economy
