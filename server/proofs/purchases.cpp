/*
 * Turns the purchase claims of an update into stored mails and purchase entries once they are
 * proven. TakePurchases first sorts out the new mails, then reads the claims and pairs the two one
 * to one, and after that checks each claim against the shop, its mail and its receipt. Claims are
 * applied to the data and the transaction one at a time, so a refusal can come after earlier
 * claims were written, and the caller has to drop both. At the end the purchase part leaves the
 * packet, while deletions and time stamps of mails stay in it.
 */
#include "server/proofs/purchases.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "server/error_codes.h"
#include "server/proofs/proof.h"

namespace backend::proofs {
namespace {

constexpr const char* kRestore = "Restore";
constexpr int kMailTypeInApp = 1;

// Product ids are decimal codes written the one way ("3201", never "03201").
std::optional<int> CanonicalCode(const std::string& text) {
  // The text is later a key for counts and stored entries, so a second spelling would count as
  // another product. "03201" parses to 3201, which prints as "3201" and differs, so it gives none;
  // so do trailing characters and values beyond int.
  int v = 0;
  const auto* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || std::to_string(v) != text) return std::nullopt;
  return v;
}

std::optional<long long> WholeOf(const Json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_unsigned()) return static_cast<long long>(v.get<unsigned long long>());
  return std::nullopt;
}

// Opening or collecting a stored mail: its time stamps and nothing else.
bool IsMailPatch(const Json& value) {
  if (!value.is_object()) return false;
  for (const auto& [key, v] : value.items()) {
    if ((key != "OPEN_DT" && key != "OBTAIN_DT") || !WholeOf(v)) return false;
  }
  return true;
}

// One entry of PURCHASE, read before anything is granted. The product text is the key in the data
// and the store, and code is the same id as a number for the shop lookup.
struct Claim {
  std::string product;
  int code = 0;
  std::string key;  // the purchase time: the key of its mail and of its PURCHASE entry
  std::string transaction;
};

// Whether the mail is the purchase mail of `shop`, and nothing beside it.
bool IsPurchaseMail(const Json& mail, const Claim& claim, const economy::ShopRow& shop, std::string& why) {
  // A list of what is allowed: a mail with any other field is refused, so a client cannot plant
  // extra data in it. PROOF is let through here and removed before the mail is stored.
  static const std::set<std::string, std::less<>> kFields = {"MAIL_ID",        "TYPE",    "TITLE", "MESSAGE", "REWARD",
                                                             "TRANSACTION_ID", "RESTORE", "PROOF"};
  if (!mail.is_object()) {
    why = "its mail is not an object";
    return false;
  }
  for (const auto& [key, value] : mail.items()) {
    if (!kFields.contains(key)) {
      why = "its mail sets " + key;
      return false;
    }
  }
  const Json id = mail.value("MAIL_ID", Json());
  // The id may be text or a number: 1700 and "1700" both match the key "1700".
  const bool id_matches = (id.is_string() && id.get<std::string>() == claim.key) ||
                          (WholeOf(id) && std::to_string(*WholeOf(id)) == claim.key);
  if (!id_matches) {
    why = "its mail id is not its key";
    return false;
  }
  // A missing or non-integer TYPE gives an empty optional, which differs from 1 and is refused.
  if (WholeOf(mail.value("TYPE", Json())) != kMailTypeInApp || !mail.value("TITLE", Json()).is_string() ||
      !mail.value("MESSAGE", Json()).is_string()) {
    why = "its mail is not a purchase mail";
    return false;
  }
  const Json transaction = mail.value("TRANSACTION_ID", Json());
  const Json restore = mail.value("RESTORE", Json());
  // RESTORE must agree with the transaction: true exactly when that is "Restore", so a page
  // visit's empty transaction needs false.
  if (!transaction.is_string() || transaction.get<std::string>() != claim.transaction || !restore.is_boolean() ||
      restore.get<bool>() != (claim.transaction == kRestore)) {
    why = "its mail names another transaction";
    return false;
  }
  const Json reward = mail.value("REWARD", Json());
  // The sizes are compared first, which keeps reward[i] in range. Items must come in the shop's
  // order, and the two-field test leaves no room for an extra key.
  bool same = reward.is_array() && reward.size() == shop.items.size();
  for (std::size_t i = 0; same && i < shop.items.size(); ++i) {
    const Json& r = reward[i];
    same = r.is_object() && r.size() == 2 && WholeOf(r.value("INDEX", Json())) == shop.items[i].code &&
           WholeOf(r.value("QTY", Json())) == shop.items[i].qty;
  }
  if (!same) {
    why = "its mail's reward is not what product " + claim.product + " gives";
    return false;
  }
  return true;
}

// The receipt's entry for `product` (and `transaction` when given).
const Json* ReceiptEntry(const Proof& receipt, const std::string& product, const std::string* transaction) {
  // The result points into the receipt's body and lives no longer than it. An entry without a text
  // transactionId is passed over, so callers can read that field as a string.
  const auto list = receipt.body.find("purchases");
  if (list == receipt.body.end() || !list->is_array()) return nullptr;
  for (const Json& e : *list) {
    if (!e.is_object() || e.value("productId", Json()) != product) continue;
    if (transaction != nullptr && e.value("transactionId", Json()) != *transaction) continue;
    if (!e.value("transactionId", Json()).is_string()) continue;
    return &e;
  }
  return nullptr;
}

}  // namespace

bool HasPurchasePart(const Json& packet) {
  return packet.contains("MAIL") || packet.contains("PURCHASE") || packet.contains("PAYLOAD");
}

PurchaseResult TakePurchases(Json& packet, Json& data, const PurchaseContext& context, Transaction& t) {
  PurchaseResult result;
  // Clears the answer so that a refusal reports no changed keys; data and t are left as they are.
  const auto refuse = [&](int code, std::string why) {
    result.error = code;
    result.detail = std::move(why);
    result.answer = Json::object();
    return result;
  };

  // The packet's new mails; stored ones may only be opened, collected or deleted.
  std::map<std::string, const Json*> new_mails;
  const auto mail = packet.find("MAIL");
  if (mail != packet.end() && !mail->is_null()) {
    if (!mail->is_object()) return refuse(kErrorMalformedPacket, "MAIL is not an object");
    const auto stored = data.find("MAIL");
    for (const auto& [key, value] : mail->items()) {
      // A null deletes a mail; it stays in the packet for the ordinary update.
      if (value.is_null()) continue;
      if (stored != data.end() && stored->is_object() && stored->contains(key)) {
        if (!IsMailPatch(value)) return refuse(kErrorMailNotAllowed, "mail " + key + " is changed beyond its time stamps");
        continue;
      }
      // The pointer is into packet, so MAIL must stay untouched until the claims are done.
      new_mails.emplace(key, &value);
    }
  }

  std::vector<Claim> claims;
  if (const auto p = packet.find("PURCHASE"); p != packet.end()) {
    if (!p->is_object()) return refuse(kErrorMalformedPacket, "PURCHASE is not an object");
    const auto stored = data.find("PURCHASE");
    for (const auto& [product, times] : p->items()) {
      const auto code = CanonicalCode(product);
      if (!code || !times.is_object()) return refuse(kErrorMalformedPacket, "PURCHASE." + product + " is not a product's");
      for (const auto& [key, transaction] : times.items()) {
        if (!transaction.is_string()) return refuse(kErrorMalformedPacket, "a purchase names no transaction");
        if (stored != data.end() && stored->is_object() && stored->contains(product) &&
            (*stored)[product].is_object() && (*stored)[product].contains(key))
          return refuse(kErrorProtectedKey, "purchase " + key + " of " + product + " is stored already");
        if (!new_mails.contains(key)) return refuse(kErrorMailNotAllowed, "purchase " + key + " brings no mail");
        // One mail stands for one purchase; a second under the same key would overwrite it in the
        // data.
        for (const Claim& c : claims) {
          if (c.key == key) return refuse(kErrorMailNotAllowed, "two purchases share mail " + key);
        }
        claims.push_back({product, *code, key, transaction.get<std::string>()});
      }
    }
  }
  // The other direction of the pairing: after this loop each new mail has exactly one claim.
  for (const auto& [key, value] : new_mails) {
    const bool claimed = std::any_of(claims.begin(), claims.end(), [&](const Claim& c) { return c.key == key; });
    if (claimed) continue;
    return refuse(kErrorMailNotAllowed, "mail " + key + " is not a purchase's; mail is the server's");
  }

  const std::string payload = packet.value("PAYLOAD", Json()).is_string() ? packet["PAYLOAD"].get<std::string>() : "";
  bool granted = false;
  for (const Claim& claim : claims) {
    const economy::ShopRow* shop = context.shop ? context.shop(claim.code) : nullptr;
    const std::string what = "the purchase of " + claim.product;
    if (shop == nullptr) return refuse(kErrorMailNotAllowed, "no shop entry sells product " + claim.product);
    const Json& claimed_mail = *new_mails.at(claim.key);
    std::string why;
    if (!IsPurchaseMail(claimed_mail, claim, *shop, why)) return refuse(kErrorMailNotAllowed, what + ": " + why);
    const std::string receipt_text = claimed_mail.value("PROOF", Json()).is_string()
                                         ? claimed_mail["PROOF"].get<std::string>()
                                         : std::string();

    if (shop->ads != 0) {
      // A page visit: nothing to prove, but only so many per account.
      if (!claim.transaction.empty() || !receipt_text.empty())
        return refuse(kErrorMailNotAllowed, what + ": a page visit names no transaction");
      // The count is taken before this visit is recorded: with a limit of 3, counts 0 to 2 pass
      // and 3 is refused. A limit of 0 or less sets none.
      if (shop->max_purchase > 0 && t.CountPurchases(context.uid, claim.product) >= shop->max_purchase)
        return refuse(kErrorPurchaseLimit, what + ": the account has had it " + std::to_string(shop->max_purchase) +
                                               " time(s) already");
      t.RecordPurchase(context.uid, claim.product, "", context.now_ms, payload);
    } else {
      const auto receipt = Verify(receipt_text, context.store_public_key, context.uid, why);
      if (!receipt) return refuse(kErrorBadProof, what + ": " + why);
      if (claim.transaction == kRestore) {
        // A restore brings back a transaction the account bought, once.
        const Json* entry = ReceiptEntry(*receipt, claim.product, nullptr);
        const std::string bought = entry != nullptr ? (*entry)["transactionId"].get<std::string>() : "";
        if (bought.empty() || !t.OwnsPurchase(context.uid, claim.product, bought))
          return refuse(kErrorBadProof, what + ": a restore of a transaction the account does not own");
        // The id holds the account too, so one account's restore does not use up another's for the
        // same transaction.
        if (!t.UseProof("restore", context.uid + "/" + bought, context.uid, context.now_ms))
          return refuse(kErrorProofUsed, what + ": that transaction was restored before");
      } else {
        const Json* entry = ReceiptEntry(*receipt, claim.product, &claim.transaction);
        if (claim.transaction.empty() || entry == nullptr)
          return refuse(kErrorBadProof, what + ": the receipt lists another purchase");
        const auto dt = WholeOf(entry->value("purchaseDate", Json())).value_or(context.now_ms);
        // On a repeat the claim is skipped without an error, and its mail still leaves the packet
        // below.
        if (!t.RecordPurchase(context.uid, claim.product, claim.transaction, dt, payload)) {
          // Delivered again (the store's re-delivery, or a repeat): nothing is granted twice.
          continue;
        }
      }
    }
    // A copy, because the packet's mail still holds the receipt and is erased further down.
    Json stored_mail = claimed_mail;
    stored_mail.erase("PROOF");
    data["MAIL"][claim.key] = std::move(stored_mail);
    data["PURCHASE"][claim.product][claim.key] = claim.transaction;
    granted = true;
  }

  // What is left of the packet applies as any update.
  if (!new_mails.empty()) {
    Json& left = packet["MAIL"];
    for (const auto& [key, value] : new_mails) left.erase(key);
    if (left.empty()) packet.erase("MAIL");
  }
  packet.erase("PURCHASE");
  packet.erase("PAYLOAD");
  if (granted) {
    // The whole stored objects go back, not just the new entries; with repeats alone the answer
    // stays empty.
    result.answer["MAIL"] = data["MAIL"];
    result.answer["PURCHASE"] = data["PURCHASE"];
  }
  return result;
}

}  // namespace backend::proofs
