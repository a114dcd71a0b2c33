#pragma once
// Mail is the server's: a packet may open, collect or delete stored mail, and write a new mail only
// beside the purchase it delivers. Collecting grants exactly the stored rewards of the mails it
// names, each unclaimed until then, and marks them claimed.

#include "server/economy/grant.h"

namespace backend::economy {

// The rewards of the mails an "ObtainMail" packet collects.
Verdict MailGrant(const GrantInputs& in, Grant& grant);

// What a packet does to the stored mail: `collecting` when its entry is "ObtainMail".
Verdict CheckMailEdits(const Json& before, const Json& packet, bool collecting);

}  // namespace backend::economy
