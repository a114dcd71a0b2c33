#include "server/packet.h"

#include <charconv>
#include <map>
#include <set>

#include "server/error_codes.h"

namespace backend {
namespace {

// Log tags, and which of them may raise a count. Spending tags only lower counts.
const std::set<std::string, std::less<>>& GainTags() {
  static const std::set<std::string, std::less<>> tags = {"ObtainMail",   "Offerwall",   "Investigation",
                                                          "Promotion",    "ShareIllust", "LinkAccount",
                                                          "SDRewardedAd", "ObtainItem",  "ExchangeItem"};
  return tags;
}
const std::set<std::string, std::less<>>& SpendTags() {
  static const std::set<std::string, std::less<>> tags = {
      "ChangeNick", "ChangeChar",   "BuyChar",     "BuyClothes", "BuyEpisode",
      "BuySelect",  "BuySideStory", "BuyEvidence", "SpendHeart", "SpendItem"};
  return tags;
}
// These two write the spent amount as a positive value.
bool ValueIsSpent(const std::string& tag) { return tag == "SpendHeart" || tag == "SpendItem"; }

constexpr const char* kCountMaps[] = {"ITEM", "CONSUME_ITEM", "INTIMACY"};
constexpr int kClover = 2000;

std::optional<long long> CodeOf(const std::string& key) {
  long long v = 0;
  const auto* end = key.data() + key.size();
  const auto [p, ec] = std::from_chars(key.data(), end, v);
  if (key.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::optional<long long> IntOf(const Json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_unsigned()) return static_cast<long long>(v.get<unsigned long long>());
  return std::nullopt;
}

long long CountIn(const Json& data, const char* map, long long code) {
  const auto it = data.find(map);
  if (it == data.end() || !it->is_object()) return 0;
  const auto c = it->find(std::to_string(code));
  if (c == it->end()) return 0;
  return IntOf(*c).value_or(0);
}

PacketResult Refuse(int code, std::string detail) {
  PacketResult r;
  r.error = code;
  r.detail = std::move(detail);
  return r;
}

// What the log entry says each item count changes by.
struct Accounting {
  std::string tag;
  std::map<long long, long long> change;
  long long key = 0;
};

std::optional<Accounting> ReadLog(const Json& log, std::string& why) {
  Accounting a;
  if (!log.is_object() || !log.contains("TAG") || !log["TAG"].is_string()) {
    why = "the log entry has no tag";
    return std::nullopt;
  }
  a.tag = log["TAG"].get<std::string>();
  if (!GainTags().contains(a.tag) && !SpendTags().contains(a.tag)) {
    why = "unknown log tag " + a.tag;
    return std::nullopt;
  }
  const auto key = log.find("KEY");
  if (key != log.end() && !key->is_null()) {
    const auto k = IntOf(*key);
    const auto v = log.contains("VALUE") ? IntOf(log["VALUE"]) : std::nullopt;
    if (!k || !v) {
      why = "the log entry's key or value is not a whole number";
      return std::nullopt;
    }
    a.key = *k;
    a.change[*k] += ValueIsSpent(a.tag) ? -*v : *v;
  }
  const auto reward = log.find("REWARD");
  if (reward != log.end() && !reward->is_null()) {
    if (!reward->is_array()) {
      why = "the log entry's reward is not a list";
      return std::nullopt;
    }
    for (const auto& item : *reward) {
      const auto index = item.is_object() && item.contains("INDEX") ? IntOf(item["INDEX"]) : std::nullopt;
      const auto qty = item.is_object() && item.contains("QTY") ? IntOf(item["QTY"]) : std::nullopt;
      if (!index || !qty) {
        why = "a reward of the log entry lacks a whole INDEX or QTY";
        return std::nullopt;
      }
      a.change[*index] += *qty;
    }
  }
  return a;
}

// Every count of a map the packet touched must be a whole number of at least 0.
std::optional<PacketResult> CheckCounts(const Json& data, const Json& packet) {
  for (const char* map : kCountMaps) {
    if (!packet.contains(map) || !data.contains(map)) continue;
    const auto& m = data[map];
    if (!m.is_object()) return Refuse(kErrorMalformedPacket, std::string(map) + " is not an object");
    for (const auto& [key, value] : m.items()) {
      if (!CodeOf(key)) continue;  // "DT" beside the counts
      const auto n = IntOf(value);
      if (!n) return Refuse(kErrorMalformedPacket, std::string(map) + "." + key + " is not a whole number");
      if (*n < 0)
        return Refuse(kErrorNegativeCount, std::string(map) + "." + key + " would be " + std::to_string(*n));
    }
  }
  return std::nullopt;
}

}  // namespace

void MergePatch(Json& target, const Json& patch) {
  if (!patch.is_object()) {
    target = patch;
    return;
  }
  if (!target.is_object()) target = Json::object();
  for (const auto& [key, value] : patch.items()) {
    if (value.is_null()) {
      target.erase(key);
    } else {
      MergePatch(target[key], value);
    }
  }
}

PacketResult ApplyPacket(Json& data, const Json& packet) {
  if (!packet.is_object()) return Refuse(kErrorMalformedPacket, "the packet is not an object");
  if (packet.contains("DT")) return Refuse(kErrorProtectedKey, "the session stamp is the server's");
  for (const char* map : kCountMaps) {
    if (packet.contains(map) && !packet[map].is_object() && !packet[map].is_null()) {
      return Refuse(kErrorMalformedPacket, std::string(map) + " is not an object");
    }
  }

  std::optional<Accounting> accounting;
  if (const auto log = packet.find("LOG"); log != packet.end() && !log->is_null()) {
    std::string why;
    accounting = ReadLog(*log, why);
    if (!accounting) return Refuse(kErrorMalformedPacket, why);
  }

  Json next = data;
  for (const auto& [key, value] : packet.items()) {
    if (key == "LOG") continue;
    if (value.is_null()) {
      next.erase(key);
    } else {
      MergePatch(next[key], value);
    }
  }
  if (auto refused = CheckCounts(next, packet)) return *refused;

  // The image-choice tutorial reward carries no log entry; it is granted once, with the flag.
  const bool tutorial_reward = packet.contains("IMAGE_SELECT_TUTORIAL") &&
                               IntOf(data.value("IMAGE_SELECT_TUTORIAL", Json(0))).value_or(0) == 0 &&
                               IntOf(packet["IMAGE_SELECT_TUTORIAL"]).value_or(0) > 0;

  if (const auto items = packet.find("ITEM"); items != packet.end() && items->is_object()) {
    for (const auto& [key, value] : items->items()) {
      const auto code = CodeOf(key);
      if (!code) return Refuse(kErrorMalformedPacket, "item key " + key + " is not a code");
      const long long before = CountIn(data, "ITEM", *code);
      const long long after = CountIn(next, "ITEM", *code);
      const long long delta = after - before;
      if (delta == 0) continue;
      if (!accounting) {
        if (tutorial_reward && *code == kClover && delta > 0) continue;
        return Refuse(kErrorUnaccounted, "item " + key + " changes without a log entry");
      }
      // A bought choice is recorded as an owned item with count 1.
      if (accounting->tag == "BuySelect" && *code != accounting->key && before == 0 && after == 1 &&
          !accounting->change.contains(*code)) {
        continue;
      }
      const auto said = accounting->change.find(*code);
      if (said == accounting->change.end() || said->second != delta) {
        return Refuse(kErrorUnaccounted, "item " + key + " changes by " + std::to_string(delta) +
                                             ", which the " + accounting->tag +
                                             " entry does not account for");
      }
      if (delta > 0 && !GainTags().contains(accounting->tag)) {
        return Refuse(kErrorGainNotAllowed, "a " + accounting->tag + " entry cannot raise item " + key);
      }
    }
  }

  PacketResult result;
  for (const auto& [key, value] : packet.items()) {
    if (key == "LOG") continue;
    const auto it = next.find(key);
    result.answer[key] = it == next.end() ? Json(nullptr) : *it;
  }
  if (accounting) result.log = packet["LOG"];
  data = std::move(next);
  return result;
}

}  // namespace backend
