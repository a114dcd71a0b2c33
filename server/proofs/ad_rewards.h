#pragma once
// What a rewarded video pays for ("SDRewardedAd" log entries, and the investigation a video opens,
// "Investigation") is granted only with the ad network's proof
// in the log entry ("PROOF"): made for this account and not spent before. An account that holds
// the remove-ads item is rewarded without a video, as the game skips the ad for it, so it needs no
// proof. The proof is spent and taken out of the entry, so the stored log keeps its usual shape.

#include <string>

#include "server/store.h"

namespace backend::proofs {

struct AdRewardResult {
  int error = 0;       // 0, or a code of error_codes.h
  std::string detail;  // why, for the server's log
};

// Whether `packet` claims an ad reward, cheaply.
bool ClaimsAdReward(const Json& packet);

AdRewardResult TakeAdReward(Json& packet, const Json& data, const std::string& uid,
                            const std::string& ad_public_key, std::int64_t now_ms, Transaction& t);

}  // namespace backend::proofs
