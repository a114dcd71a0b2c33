// The gain tags: each raises exactly the reward its table or rule gives, once where it is once.

#include <algorithm>

#include "server/economy/grant.h"
#include "server/economy/heart_clock.h"
#include "server/economy/mail_claims.h"
#include "server/economy/offerwall.h"
#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {
namespace {

Refusal NotAllowed(std::string why) { return {kErrorNotAllowed, std::move(why)}; }

// A missing key and a stamp that TimeOf cannot read come out alike, as no time.
std::optional<std::int64_t> PacketTime(const Json& packet, const char* key) {
  const auto it = packet.find(key);
  return it == packet.end() ? std::nullopt : TimeOf(*it);
}

// A request that starts a cool-down sets its stamp. A stamp ahead of the server's clock only
// delays the player's next reward; the cool-down itself is judged on the server's clock.
Verdict StampIsNow(std::optional<std::int64_t> stamp, const char* what, std::int64_t) {
  if (!stamp) return NotAllowed(std::string("the request sets no ") + what);
  return std::nullopt;
}

// When `tag` was last granted on the server's clock (its ledger rows); 0 for never.
std::int64_t LastGrantMs(const RuleContext& ctx, const std::string& tag) {
  // With no history the answer is the same as for never, which leaves CooledDown with the stored
  // stamp alone.
  if (ctx.history == nullptr) return 0;
  std::int64_t last = 0;
  // Taking the maximum makes the result independent of the order of the rows.
  for (const LedgerRow& r : ctx.history->Ledger()) {
    if (r.tag == tag) last = std::max(last, r.server_ms);
  }
  return last;
}

// A cool-down has passed since the stored stamp `key` and since the last grant of `tag`: the
// stamp is the client's, so one set back must not open the reward early.
Verdict CooledDown(const GrantInputs& in, const char* key, const std::string& tag, long long seconds) {
  // The stamp is read from the data before the request; the one the packet brings starts the next
  // cool-down and has no say in this one.
  const auto it = in.before.find(key);
  const std::int64_t stamp = it == in.before.end() ? 0 : TimeOf(*it).value_or(0);
  const std::int64_t last = std::max(stamp, LastGrantMs(in.ctx, tag));
  // With a last grant at 100,000 ms and a cool-down of 30 s, the reward opens at 125,000 ms, the
  // slack being taken off the wait. 0 means neither a stamp nor a grant exists, so the first
  // reward never waits.
  if (last != 0 && in.ctx.now_ms + kClockSlackMs < last + seconds * 1000) {
    return NotAllowed(std::string("the cool-down since ") + key + " has not passed");
  }
  return std::nullopt;
}

// Matches on the tag alone, whatever the item or amount, so a rule that grants once depends on its
// rows keeping the same tag.
bool GrantedBefore(const RuleContext& ctx, const std::string& tag) {
  if (ctx.history == nullptr) return false;
  const auto& rows = ctx.history->Ledger();
  return std::any_of(rows.begin(), rows.end(), [&](const LedgerRow& r) { return r.tag == tag; });
}

// Rewards the next investigation in line. The number comes from the stored count and not from the
// entry, so the player cannot pick which row of the tables is paid.
Verdict Investigation(const GrantInputs& in, Grant& g) {
  long long delay = 0, most = 0;
  if (auto bad = NeedValue(in.tables, kValueInvestigationDelay, delay)) return bad;
  if (auto bad = NeedValue(in.tables, kValueInvestigationMax, most)) return bad;
  const long long done = IntAt(in.before, "INVESTIGATION_QTY");
  // With 2 done, the count after must be 3 and row 3 is paid; a maximum of 3 still allows this one
  // and refuses the next.
  if (IntAt(in.after, "INVESTIGATION_QTY") != done + 1) return NotAllowed("an investigation counts one");
  if (done + 1 > most) return NotAllowed("every investigation is done");
  if (auto bad = StampIsNow(PacketTime(in.packet, "INVESTIGATION_DT"), "INVESTIGATION_DT", in.ctx.now_ms))
    return bad;
  if (auto bad = CooledDown(in, "INVESTIGATION_DT", in.log->tag, delay)) return bad;
  const InvestigationRow* row = in.tables.Investigation(static_cast<int>(done + 1));
  if (row == nullptr)
    return NotAllowed("investigation " + std::to_string(done + 1) + " is not in the tables");
  // Added up rather than assigned, so a row that lists the same code twice pays both amounts.
  for (const auto& r : row->reward) g.items[r.code] += r.qty;
  return std::nullopt;
}

Verdict Share(const GrantInputs& in, Grant& g) {
  std::string network;
  for (const char* key : {"FACEBOOK_SHARED", "TWITTER_SHARED", "INSTAGRAM_SHARED"}) {
    if (!in.packet.contains(key)) continue;
    // The reward is paid once per request, so a packet that touches two networks is refused rather
    // than paid for one of them.
    if (!network.empty()) return NotAllowed("a share names one network");
    network = key;
  }
  if (network.empty()) return NotAllowed("the share names no network");
  int illustration = 0;
  // An illustration already in the network's set adds nothing new and is refused here, which is
  // what keeps each one to a single reward per network.
  if (auto bad = OneAdded(in, network, illustration)) return bad;
  long long reward = 0;
  if (auto bad = NeedValue(in.tables, kValueShareReward, reward)) return bad;
  g.items[kClover] = reward;
  // Declares the new member as part of the grant, for CheckOwnedSets to compare.
  g.gains[network] = {illustration};
  return std::nullopt;
}

// Pays once for each app and not once overall. That is why it searches the log entries, which
// carry the app's name, where GrantedBefore would match on the tag alone.
Verdict Promotion(const GrantInputs& in, Grant& g) {
  const PromotionRow* row = in.tables.Promotion(in.log->app);
  if (in.log->app.empty() || row == nullptr)
    return NotAllowed("the cross-promotion names no app of the tables");
  if (in.ctx.history != nullptr) {
    for (const auto& entry : in.ctx.history->Log()) {
      if (entry.value("TAG", "") == "Promotion" && entry.value("APP", "") == in.log->app) {
        return NotAllowed("the cross-promotion of " + in.log->app + " was rewarded before");
      }
    }
  }
  g.items[row->item_code] = row->item_qty;
  return std::nullopt;
}

// The amount is the player's own rise in hearts, bounded by what the clock allows. With 3 hearts
// due, a rise of 2 passes and a rise of 4 is refused.
Verdict Hearts(const GrantInputs& in, Grant& g) {
  const long long came = CountOf(in.after, "ITEM", kHeart) - CountOf(in.before, "ITEM", kHeart);
  // Has to come before the comparison with HeartsDue, which a zero or negative change would pass.
  if (came <= 0) return NotAllowed("the heart recharge brings no heart");
  if (came > HeartsDue(in.tables, in.before, in.ctx.now_ms)) {
    return NotAllowed("the heart clock has refilled fewer than " + std::to_string(came));
  }
  const auto heart = in.packet.find("HEART");
  if (heart == in.packet.end() || !heart->is_object()) return NotAllowed("the recharge restarts no clock");
  if (auto bad = StampIsNow(heart->contains("CONSUME_DT") ? TimeOf((*heart)["CONSUME_DT"]) : std::nullopt,
                            "HEART.CONSUME_DT", in.ctx.now_ms)) {
    return bad;
  }
  g.items[kHeart] = came;
  return std::nullopt;
}

}  // namespace

// Needs a log entry; Judge calls it only when there is one with a gain tag. Each branch fills the
// grant with exact changes and leaves the comparison with the real ones to CheckItems. A tag added
// to the gain tags without a branch here ends in the refusal at the bottom.
Verdict GainGrant(const GrantInputs& in, Grant& g) {
  const std::string& tag = in.log->tag;
  long long v = 0;
  if (tag == "ObtainMail") return MailGrant(in, g);
  if (tag == "Investigation") return Investigation(in, g);
  if (tag == "ShareIllust") return Share(in, g);
  if (tag == "Promotion") return Promotion(in, g);
  if (tag == "ObtainItem") return Hearts(in, g);
  if (tag == "Offerwall") {
    // The item and amount are taken from the credit the server holds; the entry's own figures are
    // compared with the real changes in CheckItems.
    const auto credit = HeldOfferwallCredit(*in.log, in.ctx);
    if (!credit) return NotAllowed("the server holds no offerwall credit for the claim");
    g.items[credit->item] = credit->qty;
    return std::nullopt;
  }
  if (tag == "LinkAccount") {
    if (GrantedBefore(in.ctx, tag)) return NotAllowed("the link reward was granted before");
    if (auto bad = NeedValue(in.tables, kValueLinkReward, v)) return bad;
    g.items[kClover] = v;
    return std::nullopt;
  }
  if (tag == "SDRewardedAd") {
    long long delay = 0;
    if (auto bad = NeedValue(in.tables, kValueAdReward, v)) return bad;
    if (auto bad = NeedValue(in.tables, kValueAdDelay, delay)) return bad;
    if (auto bad = StampIsNow(PacketTime(in.packet, "SHOW_SD_RV_DT"), "SHOW_SD_RV_DT", in.ctx.now_ms))
      return bad;
    if (auto bad = CooledDown(in, "SHOW_SD_RV_DT", tag, delay)) return bad;
    g.items[kClover] = v;
    return std::nullopt;
  }
  if (tag == "ExchangeItem") {
    // The one exchange there is: a heart for its price in clovers.
    if (auto bad = NeedValue(in.tables, kValueHeartPrice, v)) return bad;
    // One of the gains that also lowers a count, so CheckConsumed applies as well. At a price of
    // 20, clovers must fall by 20, hearts rise by 1 and CONSUME_ITEM rise by 20 for clovers.
    g.items[kClover] = -v;
    g.items[kHeart] = 1;
    return std::nullopt;
  }
  return NotAllowed("no reward rule for " + tag);
}

// Leaves the grant empty except for the tutorial reward, so without a log entry CheckItems refuses
// any other move of an item.
Verdict UnloggedGrant(const GrantInputs& in, Grant& g) {
  // The image-choice tutorial's reward: once per account, with its flag, and never again.
  const long long flag_before = IntAt(in.before, "IMAGE_SELECT_TUTORIAL");
  const long long flag_after = IntAt(in.after, "IMAGE_SELECT_TUTORIAL");
  if (flag_after != flag_before) {
    // The flag can go only from 0 to 1; clearing it would make the reward reachable again.
    if (flag_before != 0 || flag_after != 1) return NotAllowed("the image-choice tutorial is done once");
    // Setting the flag without a change in clovers is allowed and grants nothing. If the reward
    // was paid before, the grant stays empty and CheckItems refuses the clovers.
    if (CountOf(in.after, "ITEM", kClover) != CountOf(in.before, "ITEM", kClover) &&
        !GrantedBefore(in.ctx, kTutorialLedgerTag)) {
      long long reward = 0;
      if (auto bad = NeedValue(in.tables, kValueTutorialReward, reward)) return bad;
      g.items[kClover] = reward;
      g.ledger_tag = kTutorialLedgerTag;
    }
  }
  return std::nullopt;
}

}  // namespace backend::economy
