#pragma once
// A proof from an outside service (an app store's receipt, an ad network's reward record, an
// offerwall's credit): a signed record (platform/services/signed_record.h) whose body names the
// proof's own id ("id") and the account it was made for ("account"). A proof is good for one
// account only, and the caller spends its id once (Transaction::UseProof or RecordPurchase).

#include <optional>
#include <string>
#include <string_view>

#include "server/store.h"

namespace backend::proofs {

struct Proof {
  std::string id;
  Json body;  // the whole signed body
};

// The proof in `text` when it is signed with the private half of `public_key_pem` and made for
// `account`; none, with `why` set for the server's log, otherwise. The proof itself is never put
// into `why`.
std::optional<Proof> Verify(std::string_view text, std::string_view public_key_pem, std::string_view account,
                            std::string& why);

}  // namespace backend::proofs
