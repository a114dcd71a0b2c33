/*
 * Judges what a packet does to stored mail, in two separate passes over its "MAIL" object.
 * CheckMailEdits limits which fields of which mails may be written, while MailGrant adds up the
 * rewards of the mails being collected and turns them into a Grant. Both look mails up in the
 * state before the packet, so nothing the packet writes can raise a reward. An empty Verdict means
 * the rule is satisfied.
 */
#include "server/economy/mail_claims.h"

#include <algorithm>

#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {
namespace {

Refusal NotAllowed(std::string why) { return {kErrorNotAllowed, std::move(why)}; }

const Json* StoredMail(const Json& data, const std::string& id) {
  const auto box = data.find("MAIL");
  if (box == data.end() || !box->is_object()) return nullptr;
  const auto it = box->find(id);
  return it == box->end() || !it->is_object() ? nullptr : &*it;
}

// A missing, zero or unreadable stamp counts as unclaimed.
bool Claimed(const Json& mail) { return TimeOf(mail.value("OBTAIN_DT", Json(0))).value_or(0) != 0; }

}  // namespace

Verdict CheckMailEdits(const Json& before, const Json& packet, bool collecting) {
  const auto box = packet.find("MAIL");
  if (box == packet.end()) return std::nullopt;
  for (const auto& [id, edit] : box->items()) {
    // A null passes before the lookup, so deleting an id that is not stored is no error.
    if (edit.is_null()) continue;  // deleting
    const Json* stored = StoredMail(before, id);
    // The purchase checks took the mail a purchase delivers; any other new mail is forged.
    if (stored == nullptr) return NotAllowed("mail " + id + " is not stored; mail is the server's");
    // A bare number or string is refused here too, because items() yields it once under an empty
    // field name.
    for (const auto& [field, value] : edit.items()) {
      if (field == "OPEN_DT" && TimeOf(value)) continue;
      if (field == "OBTAIN_DT" && collecting && TimeOf(value)) continue;
      return NotAllowed("mail " + id + "." + field + " is the server's");
    }
  }
  return std::nullopt;
}

Verdict MailGrant(const GrantInputs& in, Grant& g) {
  const auto box = in.packet.find("MAIL");
  if (box == in.packet.end() || !box->is_object()) return NotAllowed("the mail entry names no mail");
  std::map<int, long long> rewards;
  int mails = 0;
  for (const auto& [id, edit] : box->items()) {
    if (!edit.is_object() || !edit.contains("OBTAIN_DT")) continue;
    const Json* stored = StoredMail(in.before, id);
    if (stored == nullptr) return NotAllowed("mail " + id + " is not stored");
    if (Claimed(*stored)) return NotAllowed("mail " + id + " was collected before");
    // Counted even when the mail carries no REWARD, so collecting an empty mail is valid.
    ++mails;
    const auto reward = stored->find("REWARD");
    if (reward == stored->end() || !reward->is_array()) continue;
    for (const auto& item : *reward) {
      const auto index = item.is_object() && item.contains("INDEX") ? IntOf(item["INDEX"]) : std::nullopt;
      const auto qty = item.is_object() && item.contains("QTY") ? IntOf(item["QTY"]) : std::nullopt;
      // Summed over the collected mails: two that each give 5 of item 2000 make {2000: 10}, which
      // must equal the entry's reward map exactly.
      if (index && qty) rewards[static_cast<int>(*index)] += *qty;
    }
  }
  if (mails == 0) return NotAllowed("the mail entry collects no mail");
  if (rewards != in.log->reward)
    return {Refusal{kErrorPriceMismatch, "the mail entry's rewards are not the mails'"}};
  long long appeal = 0;
  const auto& chars = in.tables.characters;
  for (const auto& [code, qty] : rewards) {
    if (std::find(chars.begin(), chars.end(), code) != chars.end()) {
      g.may_gain["CHARACTER"].insert(code);
      // Only a newly gained character gets an intimacy cap; 10 stored points and an appeal of 20
      // allow 30.
      if (!MembersOf(in.before, "CHARACTER").contains(code)) {
        if (auto bad = NeedValue(in.tables, kValueCharacterAddAppeal, appeal)) return bad;
        g.intimacy_cap[code] = CountOf(in.before, "INTIMACY", code) + appeal;
      }
    } else if (in.tables.Outfit(code) != nullptr) {
      g.may_gain["CLOTHES"].insert(code);
    } else {
      g.items[code] += qty;
    }
  }
  return std::nullopt;
}

}  // namespace backend::economy
