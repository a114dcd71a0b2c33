/*
 * Judges one request in stages and stops at the first refusal. The count changes are taken first,
 * then the log entry is read, and its tag picks the rule that fills a Grant. The later checks hold
 * the actual changes against that Grant, so it has to be filled before CheckItems, CheckOwnedSets
 * and CheckIntimacy run. The mail, nickname and spending checks need no tables and therefore come
 * before the test for them.
 */
#include "server/economy/economy_rules.h"

#include <optional>

#include "server/economy/grant.h"
#include "server/economy/log_entry.h"
#include "server/economy/mail_claims.h"
#include "server/economy/owned_sets.h"
#include "server/economy/progress_rules.h"
#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {
namespace {

Refusal NotAllowed(std::string why) { return {kErrorNotAllowed, std::move(why)}; }

// Item changes must be exactly what the grant gives, and what the entry says.
Verdict CheckItems(const std::vector<CountChange>& changes, const Grant& g, const LogEntry* log) {
  // The comparison runs both ways: first every item that moved must match the grant, then every
  // item the grant names must have moved. Either pass alone would let an extra or a missing change
  // through.
  std::map<int, long long> actual;
  for (const auto& c : changes) {
    if (c.key == "ITEM") actual[c.item] = c.change;
  }
  for (const auto& [code, change] : actual) {
    // Without an entry, an item outside the grant gets its own error code. With an entry the same
    // case falls through to the price mismatch below.
    if (!log && !g.items.contains(code)) {
      return Refusal{kErrorUnaccounted, "item " + std::to_string(code) + " changes without a log entry"};
    }
    const auto want = g.items.find(code);
    if (want == g.items.end() || want->second != change) {
      return Refusal{kErrorPriceMismatch, "item " + std::to_string(code) + " changes by " +
                                              std::to_string(change) + ", not by what " +
                                              (log ? log->tag : "the request") + " grants"};
    }
  }
  for (const auto& [code, change] : g.items) {
    // DiffCounts reports just the counts that moved, so a granted change of 0 is rightly absent
    // from `actual`.
    if (change != 0 && !actual.contains(code)) {
      return Refusal{kErrorPriceMismatch,
                     "item " + std::to_string(code) + " must change by " + std::to_string(change)};
    }
  }
  // The entry's own figures are what the ledger and the log keep: they must agree. Mail names its
  // characters and outfits among the rewards, and a bought choice is not in its entry.
  if (log != nullptr && log->tag != "ObtainMail") {
    // A code that did not move counts as 0 here, so an entry that states a change of 0 agrees with
    // it.
    for (const auto& [code, said] : log->said) {
      const auto it = actual.find(code);
      if ((it == actual.end() ? 0 : it->second) != said) {
        return Refusal{kErrorUnaccounted, "the " + log->tag + " entry says item " + std::to_string(code) +
                                              " changes by " + std::to_string(said)};
      }
    }
  }
  return std::nullopt;
}

// Lifetime spending counts exactly what was spent.
Verdict CheckConsumed(const std::vector<CountChange>& changes) {
  // Both maps must be equal, so a spend that is not counted and a count without a spend are both
  // refused. If item 5 falls by 3, `spent` holds 5 -> 3 and CONSUME_ITEM must rise by exactly 3
  // for item 5.
  std::map<int, long long> spent, counted;
  for (const auto& c : changes) {
    if (c.key == "ITEM" && c.change < 0) spent[c.item] = -c.change;
    if (c.key == "CONSUME_ITEM") counted[c.item] = c.change;
  }
  if (spent != counted) return NotAllowed("CONSUME_ITEM does not count what the request spends");
  return std::nullopt;
}

// Looks just at whether the rename comes under the right tag; what it costs is compared in
// CheckItems.
Verdict CheckNick(const Json& before, const Json& packet, const LogEntry* log) {
  const auto it = packet.find("NICK");
  if (it == packet.end()) return std::nullopt;
  // A missing nickname reads as empty, and the test for empty has to come first below, because the
  // lookup by [] on the const `before` needs the key to exist.
  const std::string was = before.value("NICK", std::string());
  // The first nickname is free; a change of it costs keys.
  if (was.empty() || *it == before["NICK"]) return std::nullopt;
  if (log == nullptr || log->tag != "ChangeNick") return NotAllowed("a nickname change is paid for");
  return std::nullopt;
}

// Checks the stamps and the ad count that HeartsDue will later read from the stored data, so a bad
// value accepted here would bring hearts early on a following request.
Verdict CheckHeartClock(const GrantInputs& in) {
  const auto it = in.packet.find("HEART");
  if (it == in.packet.end()) return std::nullopt;
  if (!it->is_object()) return Refusal{kErrorUnknownKey, "HEART is not an object"};
  const std::int64_t now = in.ctx.now_ms;
  if (it->contains("CONSUME_DT")) {
    const auto dt = TimeOf((*it)["CONSUME_DT"]);
    const std::int64_t was =
        TimeOf(in.before.value("HEART", Json::object()).value("CONSUME_DT", Json(0))).value_or(0);
    // Moving the charging period back would bring hearts early; later only delays them.
    if (!dt || (*dt < was && *dt != 0)) return NotAllowed("HEART.CONSUME_DT moves back");
  }
  // Read outside the branch because the delay check further down needs the stored stamp too.
  const std::int64_t ad_was =
      TimeOf(in.before.value("HEART", Json::object()).value("AD_DT", Json(0))).value_or(0);
  if (it->contains("AD_DT")) {
    // The next ad's delay counts from this stamp: set back, it would let the next one through.
    const auto dt = TimeOf((*it)["AD_DT"]);
    if (!dt || (ad_was != 0 && *dt < ad_was)) return NotAllowed("HEART.AD_DT moves back");
  }
  const long long ads_before = IntAt(in.before, "HEART", "AD_QTY", 0);
  const long long ads_after = IntAt(in.after, "HEART", "AD_QTY", 0);
  if (ads_after > ads_before) {
    // The count may rise by one per request, since each counted ad takes time off the charging in
    // HeartsDue.
    if (ads_after != ads_before + 1) return NotAllowed("one ad shortens the charging once");
    const auto stamp = it->contains("AD_DT") ? TimeOf((*it)["AD_DT"]) : std::nullopt;
    if (!stamp) return NotAllowed("the ad sets no HEART.AD_DT");
    const long long delay = in.tables.Value(kValueHeartAdDelay).value_or(0);
    // The stored stamp is measured against the server's clock, with the slack in the player's
    // favour. With a stamp of 1,000,000 ms and a delay of 60 s, the next ad passes from 1,055,000
    // ms on. A stored stamp of 0 means there is nothing to wait for.
    if (ad_was != 0 && now + kClockSlackMs < ad_was + delay * 1000)
      return NotAllowed("the ad delay has not passed");
  }
  return std::nullopt;
}

// Used when there are no tables, to tell a request that needs pricing from one that can pass
// without it. Sets are compared for any difference, so a lost member counts as well as a gained
// one.
bool TouchesEconomy(const Json& before, const Json& after, const std::vector<CountChange>& changes) {
  if (!changes.empty()) return true;
  for (const char* set : {"EPISODE", "SIDE_STORY", "EVIDENCE", "CHARACTER", "CLOTHES", "FACEBOOK_SHARED",
                          "TWITTER_SHARED", "INSTAGRAM_SHARED"}) {
    if (MembersOf(before, set) != MembersOf(after, set)) return true;
  }
  return false;
}

}  // namespace

Ruling Judge(const Json& before, const Json& after, const Json& packet, const Json* log_json,
             const RuleContext& ctx) {
  Ruling r;
  r.changes = DiffCounts(before, after);
  std::optional<LogEntry> log;
  if (log_json != nullptr) {
    Refusal why;
    log = ReadLogEntry(*log_json, why);
    if (!log) {
      r.refusal = why;
      return r;
    }
    r.tag = log->tag;
  }
  // Points into the local `log`, so it is valid only until Judge returns.
  const LogEntry* entry = log ? &*log : nullptr;
  // Dropping the changes leaves a ruling refused through here with nothing for the ledger.
  const auto refuse = [&](Verdict v) {
    r.refusal = std::move(v);
    r.changes.clear();
    return r;
  };
  if (auto bad = CheckMailEdits(before, packet, entry != nullptr && entry->tag == "ObtainMail"))
    return refuse(bad);
  if (auto bad = CheckNick(before, packet, entry)) return refuse(bad);
  if (auto bad = CheckConsumed(r.changes)) return refuse(bad);
  // Without tables only a request with no log entry and no change to counts or owned sets gets
  // through.
  if (ctx.tables == nullptr) {
    if (entry != nullptr || TouchesEconomy(before, after, r.changes)) {
      return refuse(Refusal{kErrorNoTables, "the server holds no tables to price the request by"});
    }
    return r;
  }
  const GrantInputs in{before, after, packet, entry, ctx, *ctx.tables};
  Grant g;
  // ReadLogEntry has already turned away unknown tags, so whatever is not a gain tag here is a
  // spend tag.
  Verdict granted = entry == nullptr        ? UnloggedGrant(in, g)
                    : IsGainTag(entry->tag) ? GainGrant(in, g)
                                            : SpendGrant(in, g);
  if (granted) return refuse(granted);
  if (auto bad = CheckItems(r.changes, g, entry)) return refuse(bad);
  if (auto bad = CheckOwnedSets(in, g)) return refuse(bad);
  if (auto bad = CheckIntimacy(in, g)) return refuse(bad);
  if (auto bad = CheckProgress(in)) return refuse(bad);
  if (auto bad = CheckHeartClock(in)) return refuse(bad);
  // A rule may name its own ledger tag. The tutorial reward does, having no log entry to take one
  // from, and GrantedBefore later looks for that tag.
  if (!g.ledger_tag.empty()) r.tag = g.ledger_tag;
  return r;
}

}  // namespace backend::economy
