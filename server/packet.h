#pragma once
// Applies an update PACKET to an account's stored user data, after checking it.
//
// The PACKET is a patch: null deletes, an object merges into the stored object member by member
// (so an index-time object adds its members), any other value is set. "LOG" is not user data: it
// is checked and handed back for the account's log. Counts ("ITEM", "CONSUME_ITEM", "INTIMACY")
// are whole numbers that never go below 0. What the patch may change is the economy rules' to
// say (server/economy/): the schema of the keys, the prices and rewards of the tables, the story's
// progress; what they accept comes back as the ledger's rows.

#include <optional>
#include <string>
#include <vector>

#include "server/economy/count_changes.h"
#include "server/economy/economy_rules.h"
#include "server/store.h"

namespace backend {

struct PacketResult {
  int error = 0;                 // 0, or a code of error_codes.h; nothing may be stored then
  std::string detail;            // why, for the server's log
  Json answer = Json::object();  // every top-level key the packet touched, with its stored value
  std::optional<Json> log;       // the "LOG" entry to append
  std::vector<economy::CountChange> ledger;  // every count that changed
  std::string ledger_tag;
};

// Checks `packet` against `data` and, when it passes, applies it to `data`. `data` is unchanged
// when the result carries an error.
PacketResult ApplyPacket(Json& data, const Json& packet, const economy::RuleContext& rules);

// RFC 7386 merge of `patch` into `target`.
void MergePatch(Json& target, const Json& patch);

}  // namespace backend
