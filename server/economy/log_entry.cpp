/*
 * Turns the raw log entry into a LogEntry, or into a refusal when its tag or numbers cannot be
 * used. The two tag lists decide which tags are known at all and which way Judge sends a request.
 * Both forms of the entry, the single key with its value and the reward list, end up summed in
 * `said`, which CheckItems compares with the real changes.
 */
#include "server/economy/log_entry.h"

#include <set>

#include "server/error_codes.h"

namespace backend::economy {
namespace {

// A tag listed here is sent to GainGrant, which needs a branch for it.
const std::set<std::string, std::less<>>& GainTags() {
  static const std::set<std::string, std::less<>> tags = {"ObtainMail",   "Offerwall",   "Investigation",
                                                          "Promotion",    "ShareIllust", "LinkAccount",
                                                          "SDRewardedAd", "ObtainItem",  "ExchangeItem"};
  return tags;
}
// Known tags that are not gains go to SpendGrant, so a tag belongs in one list only.
const std::set<std::string, std::less<>>& SpendTags() {
  static const std::set<std::string, std::less<>> tags = {
      "ChangeNick", "ChangeChar",   "BuyChar",     "BuyClothes", "BuyEpisode",
      "BuySelect",  "BuySideStory", "BuyEvidence", "SpendHeart", "SpendItem"};
  return tags;
}
// These two write the spent amount as a positive value.
bool ValueIsSpent(const std::string& tag) { return tag == "SpendHeart" || tag == "SpendItem"; }

}  // namespace

bool IsGainTag(const std::string& tag) { return GainTags().contains(tag); }
bool IsKnownTag(const std::string& tag) { return GainTags().contains(tag) || SpendTags().contains(tag); }

std::optional<LogEntry> ReadLogEntry(const Json& log, Refusal& refusal) {
  // Fills the refusal and gives back the empty result in one step, so no failing path leaves
  // `refusal` unset.
  const auto fail = [&](std::string why) -> std::optional<LogEntry> {
    refusal = {kErrorMalformedPacket, std::move(why)};
    return std::nullopt;
  };
  if (!log.is_object() || !log.contains("TAG") || !log["TAG"].is_string())
    return fail("the log entry has no tag");
  LogEntry e;
  e.tag = log["TAG"].get<std::string>();
  if (!IsKnownTag(e.tag)) return fail("unknown log tag " + e.tag);
  // A null KEY is treated as absent, but once a KEY is given a whole VALUE must come with it.
  if (const auto key = log.find("KEY"); key != log.end() && !key->is_null()) {
    const auto k = IntOf(*key);
    const auto v = log.contains("VALUE") ? IntOf(log["VALUE"]) : std::nullopt;
    if (!k || !v) return fail("the log entry's key or value is not a whole number");
    e.key = *k;
    e.value = *v;
    // `value` keeps the number as written while `said` holds the signed change: SpendItem with key
    // 7 and value 3 gives value 3 and said[7] = -3.
    e.said[static_cast<int>(*k)] += ValueIsSpent(e.tag) ? -*v : *v;
  }
  if (const auto reward = log.find("REWARD"); reward != log.end() && !reward->is_null()) {
    if (!reward->is_array()) return fail("the log entry's reward is not a list");
    for (const auto& item : *reward) {
      const auto index = item.is_object() && item.contains("INDEX") ? IntOf(item["INDEX"]) : std::nullopt;
      const auto qty = item.is_object() && item.contains("QTY") ? IntOf(item["QTY"]) : std::nullopt;
      if (!index || !qty) return fail("a reward of the log entry lacks a whole INDEX or QTY");
      // Repeated codes add up, so entries of 1 and 2 for the same code give 3. `said` also
      // includes any KEY amount for that code.
      e.reward[static_cast<int>(*index)] += *qty;
      e.said[static_cast<int>(*index)] += *qty;
    }
  }
  // An APP that is not a string leaves the name empty, which the Promotion rule refuses.
  if (const auto app = log.find("APP"); app != log.end() && app->is_string()) e.app = app->get<std::string>();
  return e;
}

}  // namespace backend::economy
