/*
 * Checks an update against a copy of the stored data and swaps the copy in only when everything
 * passes. ApplyPacket tests the schema, merges the patch, then checks the counts and asks the
 * economy rules, which see the data before and after. Each refusal returns before data is touched,
 * so a caller never sees half an update.
 */
#include "server/packet.h"

#include "server/economy/user_json.h"
#include "server/economy/user_schema.h"
#include "server/error_codes.h"

namespace backend {
namespace {

PacketResult Refuse(int code, std::string detail) {
  PacketResult r;
  r.error = code;
  r.detail = std::move(detail);
  return r;
}

// Every count of a map the packet touched must be a whole number of at least 0.
std::optional<PacketResult> CheckCounts(const Json& data, const Json& packet) {
  for (const char* map : economy::kCountMaps) {
    // A map the packet deleted is absent from data and has nothing to check. For a present one all
    // counts are tested, including those the packet left alone.
    if (!packet.contains(map) || !data.contains(map)) continue;
    const auto& m = data[map];
    if (!m.is_object()) return Refuse(kErrorMalformedPacket, std::string(map) + " is not an object");
    for (const auto& [key, value] : m.items()) {
      if (!economy::CanonicalCode(key)) continue;  // "DT" beside the counts
      const auto n = economy::IntOf(value);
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
  // A missing or plain value becomes an object first, so nulls inside the patch are dropped:
  // merging {"a":null,"b":2} into 5 gives {"b":2}.
  if (!target.is_object()) target = Json::object();
  for (const auto& [key, value] : patch.items()) {
    if (value.is_null()) {
      target.erase(key);
    } else {
      MergePatch(target[key], value);
    }
  }
}

PacketResult ApplyPacket(Json& data, const Json& packet, const economy::RuleContext& rules) {
  if (!packet.is_object()) return Refuse(kErrorMalformedPacket, "the packet is not an object");
  if (auto bad = economy::CheckSchema(packet)) return Refuse(bad->code, bad->why);

  Json next = data;
  for (const auto& [key, value] : packet.items()) {
    if (key == "LOG") continue;
    const auto* rule = economy::FindKeyRule(key);
    if (rule == nullptr || !economy::Stored(*rule)) continue;
    if (value.is_null()) {
      next.erase(key);
    } else {
      MergePatch(next[key], value);
    }
  }
  if (auto refused = CheckCounts(next, packet)) return *refused;

  const auto log = packet.find("LOG");
  // An explicit null counts as no entry, so it is neither judged nor logged.
  const Json* entry = log != packet.end() && !log->is_null() ? &*log : nullptr;
  auto ruling = economy::Judge(data, next, packet, entry, rules);
  if (ruling.refusal) return Refuse(ruling.refusal->code, ruling.refusal->why);

  PacketResult result;
  for (const auto& [key, value] : packet.items()) {
    if (key == "LOG") continue;
    const auto* rule = economy::FindKeyRule(key);
    if (rule == nullptr || !economy::Stored(*rule)) continue;
    const auto it = next.find(key);
    // Null tells the client that the key is no longer stored.
    result.answer[key] = it == next.end() ? Json(nullptr) : *it;
  }
  if (entry != nullptr) result.log = *entry;
  result.ledger = std::move(ruling.changes);
  result.ledger_tag = std::move(ruling.tag);
  data = std::move(next);
  return result;
}

}  // namespace backend
