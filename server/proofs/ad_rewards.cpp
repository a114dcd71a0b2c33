/*
 * Gates log entries that pay out for a watched video. ClaimsAdReward picks them out by tag, and
 * TakeAdReward then takes the proof out of the entry, checks it through Verify and spends its id
 * in the transaction. The first must have returned true before the second is called, which takes
 * LOG to be an object.
 */
#include "server/proofs/ad_rewards.h"

#include "server/error_codes.h"
#include "server/proofs/proof.h"

namespace backend::proofs {
namespace {

// What a watched video pays for: the rewarded video's clovers, and the investigation it opens.
constexpr const char* kAdRewardTags[] = {"SDRewardedAd", "Investigation"};
constexpr const char* kRemoveAds = "3103";

bool HoldsRemoveAds(const Json& data) {
  const auto items = data.find("ITEM");
  if (items == data.end() || !items->is_object()) return false;
  const auto count = items->find(kRemoveAds);
  return count != items->end() && count->is_number_integer() && count->get<long long>() >= 1;
}

}  // namespace

bool ClaimsAdReward(const Json& packet) {
  const auto log = packet.find("LOG");
  if (log == packet.end() || !log->is_object()) return false;
  const Json tag = log->value("TAG", Json());
  for (const char* gated : kAdRewardTags) {
    if (tag == gated) return true;
  }
  return false;
}

AdRewardResult TakeAdReward(Json& packet, const Json& data, const std::string& uid,
                            const std::string& ad_public_key, std::int64_t now_ms, Transaction& t) {
  AdRewardResult result;
  Json& log = packet["LOG"];
  const Json proof_text = log.value("PROOF", Json());
  // Taken out ahead of the checks, so the entry is without its proof on every way out.
  log.erase("PROOF");
  // The exemption covers a missing or null proof; a holder who does send one has it checked and
  // spent like anyone else's.
  if (proof_text.is_null() && HoldsRemoveAds(data)) return result;
  std::string why;
  const auto proof =
      Verify(proof_text.is_string() ? proof_text.get<std::string>() : std::string(), ad_public_key, uid, why);
  if (!proof) {
    result.error = kErrorBadProof;
    result.detail = "the ad reward is refused: " + why;
    return result;
  }
  if (!t.UseProof("ad", proof->id, uid, now_ms)) {
    result.error = kErrorProofUsed;
    result.detail = "the ad reward is refused: its proof was spent before";
  }
  return result;
}

}  // namespace backend::proofs
