// The spend tags: each lowers exactly the price its table gives and buys exactly one thing.

#include <algorithm>

#include "server/economy/grant.h"
#include "server/economy/tuning_keys.h"
#include "server/error_codes.h"

namespace backend::economy {
namespace {

Refusal NotAllowed(std::string why) { return {kErrorNotAllowed, std::move(why)}; }

// A stamp of 0 leaves that side open. kClockSlackMs widens both ends: with a slack of 5, a window
// of 100 to 200 admits 95 to 205.
bool InsideWindow(std::int64_t stdt, std::int64_t eddt, std::int64_t now) {
  return (stdt == 0 || now + kClockSlackMs >= stdt) && (eddt == 0 || now <= eddt + kClockSlackMs);
}

// The purchase helpers describe a deal in g: items holds count changes, negative for a cost, and
// gains the members CheckOwnedSets then insists on finding.
Verdict BuyCharacter(const GrantInputs& in, Grant& g) {
  int code = 0;
  if (auto bad = OneAdded(in, "CHARACTER", code)) return bad;
  const auto& chars = in.tables.characters;
  if (std::find(chars.begin(), chars.end(), code) == chars.end()) {
    return NotAllowed("character " + std::to_string(code) + " is not in the tables");
  }
  long long price = 0, appeal = 0;
  if (auto bad = NeedValue(in.tables, kValueCharacterBuyPrice, price)) return bad;
  if (auto bad = NeedValue(in.tables, kValueCharacterAddAppeal, appeal)) return bad;
  g.items[kClover] = -price;
  g.gains["CHARACTER"] = {code};
  // A ceiling, not a gift: with a maximum of 100, 90 points and an appeal of 20 allow a rise to
  // 100, not 110.
  g.intimacy_cap[code] = std::min(MaxIntimacy(in.tables), CountOf(in.before, "INTIMACY", code) + appeal);
  return std::nullopt;
}

Verdict BuyClothes(const GrantInputs& in, Grant& g) {
  int outfit = 0;
  if (auto bad = OneAdded(in, "CLOTHES", outfit)) return bad;
  const OutfitRow* row = in.tables.Outfit(outfit);
  if (row == nullptr) return NotAllowed("outfit " + std::to_string(outfit) + " is not in the tables");
  // Sold for clovers while its sale window is open (a row without stamps always is); an outfit
  // that intimacy gives is never sold.
  if (row->intimacy_level != 0 || !InsideWindow(row->stdt, row->eddt, in.ctx.now_ms)) {
    return NotAllowed("outfit " + std::to_string(outfit) + " is not on sale");
  }
  long long price = 0;
  // One price from the value table serves all outfits; the row decides only whether the outfit is
  // sold.
  if (auto bad = NeedValue(in.tables, kValueOutfitPrice, price)) return bad;
  g.items[kClover] = -price;
  g.gains["CLOTHES"] = {outfit};
  return std::nullopt;
}

Verdict BuyEpisode(const GrantInputs& in, Grant& g) {
  int index = 0;
  if (auto bad = OneAdded(in, "EPISODE", index)) return bad;
  const EpisodeRow* row = in.tables.Episode(index);
  if (row == nullptr) return NotAllowed("episode " + std::to_string(index) + " is not in the tables");
  // The price is the row's own. Were it 0, the cost test at the end of SpendGrant would refuse the
  // purchase.
  g.items[kClover] = -row->price;
  g.gains["EPISODE"] = {index};
  return std::nullopt;
}

Verdict BuySideStory(const GrantInputs& in, Grant& g) {
  int index = 0;
  if (auto bad = OneAdded(in, "SIDE_STORY", index)) return bad;
  const DirectionRow* row = in.tables.Direction(index);
  // Side stories sit in the same table as other directions, so the type must be tested as well;
  // otherwise a main-story direction could be bought for keys.
  if (row == nullptr || row->type != kSideStoryType) {
    return NotAllowed("side story " + std::to_string(index) + " is not in the tables");
  }
  g.items[kKey] = -row->price;
  g.gains["SIDE_STORY"] = {index};
  return std::nullopt;
}

Verdict BuyEvidence(const GrantInputs& in, Grant& g) {
  int index = 0;
  const auto added = Added(in, "EVIDENCE");
  // Free evidence may come along; the one bought is the one with a price.
  for (const int e : added) {
    const EvidenceRow* row = in.tables.Evidence(e);
    if (row == nullptr) return NotAllowed("evidence " + std::to_string(e) + " is not in the tables");
    // Free pieces are left out of gains; CheckOwnedSets lets them through by FreeMember.
    if (row->key == 0 && row->clover == 0) continue;
    if (index != 0) return NotAllowed("one evidence entry buys one piece of evidence");
    index = e;
  }
  if (index == 0) return NotAllowed("the evidence entry buys no priced evidence");
  // The loop above already found this row, so it is not null.
  const EvidenceRow* row = in.tables.Evidence(index);
  // Keys when it has a key price, else clovers.
  if (row->key != 0) {
    g.items[kKey] = -row->key;
  } else {
    g.items[kClover] = -row->clover;
  }
  g.gains["EVIDENCE"] = {index};
  return std::nullopt;
}

// SpendGrant makes sure the packet's "ITEM" is an object before calling.
Verdict BuySelect(const GrantInputs& in, Grant& g) {
  // The bought choice is recorded as an owned item of count 1.
  int choice = 0;
  for (const auto& [key, value] : in.packet["ITEM"].items()) {
    const auto code = CanonicalCode(key);
    // "ITEM" can also carry balances such as clovers; codes that are no choice are passed over.
    if (!code || in.tables.Choice(*code) == nullptr) continue;
    // An unchanged count is not a purchase, so owned choices may be repeated in the packet.
    if (CountOf(in.after, "ITEM", *code) == CountOf(in.before, "ITEM", *code)) continue;
    if (choice != 0) return NotAllowed("one choice entry buys one choice");
    choice = *code;
  }
  if (choice == 0) return NotAllowed("the choice entry buys no choice");
  // A code is taken only if Choice found it, so row is not null.
  const ChoiceRow* row = in.tables.Choice(choice);
  if (row->price <= 0) return NotAllowed("choice " + std::to_string(choice) + " is free");
  if (CountOf(in.before, "ITEM", choice) != 0)
    return NotAllowed("choice " + std::to_string(choice) + " is owned");
  // The choice rises from 0 to 1 while the clovers fall by the row's price.
  g.items[choice] = 1;
  g.items[kClover] = -row->price;
  return std::nullopt;
}

// Paying to go on after a bad ending: with hearts at their price, or one heart just bought.
Verdict BadEndingPayment(const GrantInputs& in, Grant& g) {
  // The payment is tied to the ending it continues from: a stored count of 2 must become exactly 3
  // in the same packet.
  if (IntAt(in.after, "COMPLETE_BAD_ENDING_COUNT") != IntAt(in.before, "COMPLETE_BAD_ENDING_COUNT") + 1) {
    return NotAllowed(in.log->tag + " pays for no bad ending");
  }
  long long price = 0;
  if (auto bad = NeedValue(in.tables, kValueBadEndingHearts, price)) return bad;
  // This tag pays the full price from the value table.
  if (in.log->tag == "SpendHeart") {
    g.items[kHeart] = -price;
    return std::nullopt;
  }
  const long long spent = -in.log->said.begin()->second;
  if (in.log->said.size() != 1 || in.log->said.begin()->first != kHeart || spent < 1 || spent > price) {
    return {Refusal{kErrorPriceMismatch, "a bad ending is paid in hearts, at most its price"}};
  }
  // Here the log entry sets the amount: at a price of 3, a stated change of -1 takes one heart,
  // while -4 is refused above.
  g.items[kHeart] = -spent;
  return std::nullopt;
}

}  // namespace

// Picks the rule by the log entry's tag; unknown tags are refused. A refusal can leave g partly
// filled, so g is usable only after an empty Verdict.
Verdict SpendGrant(const GrantInputs& in, Grant& g) {
  const std::string& tag = in.log->tag;
  long long price = 0;
  if (tag == "ChangeNick") {
    if (!in.packet.contains("NICK")) return NotAllowed("a nickname change names no nickname");
    if (auto bad = NeedValue(in.tables, kValueNickPrice, price)) return bad;
    g.items[kKey] = -price;
  } else if (tag == "ChangeChar") {
    if (!in.packet.contains("LOBBY_CHAR_INDEX")) return NotAllowed("a character change names no character");
    if (auto bad = NeedValue(in.tables, kValueCharacterChangePrice, price)) return bad;
    g.items[kClover] = -price;
  } else if (tag == "BuyChar") {
    if (auto bad = BuyCharacter(in, g)) return bad;
  } else if (tag == "BuyClothes") {
    if (auto bad = BuyClothes(in, g)) return bad;
  } else if (tag == "BuyEpisode") {
    if (auto bad = BuyEpisode(in, g)) return bad;
  } else if (tag == "BuySideStory") {
    if (auto bad = BuySideStory(in, g)) return bad;
  } else if (tag == "BuyEvidence") {
    if (auto bad = BuyEvidence(in, g)) return bad;
  } else if (tag == "BuySelect") {
    if (!in.packet.contains("ITEM") || !in.packet["ITEM"].is_object())
      return NotAllowed("the choice entry buys nothing");
    if (auto bad = BuySelect(in, g)) return bad;
  } else if (tag == "SpendHeart" || tag == "SpendItem") {
    if (auto bad = BadEndingPayment(in, g)) return bad;
  } else {
    return NotAllowed("no spend rule for " + tag);
  }
  // A spend must cost something: a free one would grant without changing a count.
  const bool costs =
      std::any_of(g.items.begin(), g.items.end(), [](const auto& kv) { return kv.second < 0; });
  // A nickname price of 0 puts 0 in items, which is not below zero, so the change is refused.
  if (!costs) return NotAllowed(tag + " would change no count");
  return std::nullopt;
}

}  // namespace backend::economy
