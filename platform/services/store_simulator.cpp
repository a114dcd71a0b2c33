/*
 * Carries a purchase from the dialog's answer to a signed receipt, into pending_ and onto the
 * disk, and then to the listener. Initialize has to succeed first: it fills registered_, which
 * decides what can be bought, and loads the pending list. With a processing time set, processing_
 * holds a transaction back until Tick has counted it down; the two lists are joined by transaction
 * id. A transaction stays pending until ConfirmPendingPurchase is called with its product, so the
 * listener can be handed the same one more than once.
 */
#include "platform/services/store_simulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/crypto/crypto.h"
#include "platform/log/log.h"
#include "platform/services/signed_record.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::int64_t WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

StoreSimulator::StoreSimulator(StoreConfig config) : config_(std::move(config)), clock_(WallMs) {}

std::filesystem::path StoreSimulator::pendingFile() const {
  return config_.pendingFile.empty() ? Folders::persistentData() / "store_pending.json" : config_.pendingFile;
}

void StoreSimulator::Initialize(const std::vector<std::string>& productIds) {
  // Cleared before the key check, so after a failed start FindProduct returns null and nothing can
  // be bought.
  registered_.clear();
  if (!signed_record::IsKey(config_.privateKeyPem, true)) {
    LogWarning("store: no signing key in the settings; purchases are unavailable");
    if (listener_.initializeFailed) listener_.initializeFailed(StoreInitFailure::PurchasingUnavailable);
    return;
  }
  for (const std::string& id : productIds) {
    const bool known = std::any_of(config_.products.begin(), config_.products.end(),
                                   [&](const StoreProduct& p) { return p.id == id; });
    // Unknown and repeated ids are dropped without a word: with "a" and "b" in the settings,
    // asking for "a", "a", "x" registers just "a".
    if (known && std::find(registered_.begin(), registered_.end(), id) == registered_.end())
      registered_.push_back(id);
  }
  if (registered_.empty()) {
    if (listener_.initializeFailed) listener_.initializeFailed(StoreInitFailure::NoProductsAvailable);
    return;
  }
  // Set, and the pending list loaded, before the listener hears of it, so its callback can already
  // ask for pending purchases.
  initialized_ = true;
  Load();
  if (listener_.initialized) listener_.initialized();
  // What was bought but never confirmed is handed over again, once per start.
  const std::vector<Pending> again = pending_;
  // Walks a copy, because the listener may confirm inside the callback and that erases from
  // pending_. A transaction whose product is not registered this time is passed over but stays
  // kept.
  for (const Pending& p : again) {
    if (FindProduct(p.product) != nullptr && listener_.processPurchase) listener_.processPurchase(ToPurchase(p));
  }
}

// The pointer leads into config_.products, so it must not outlive the simulator. A product in the
// settings that was not registered also gives null.
const StoreProduct* StoreSimulator::FindProduct(const std::string& id) const {
  if (std::find(registered_.begin(), registered_.end(), id) == registered_.end()) return nullptr;
  for (const StoreProduct& p : config_.products) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

std::optional<StorePurchase> StoreSimulator::PendingPurchase(const std::string& product) const {
  for (const Pending& p : pending_) {
    if (p.product == product) return ToPurchase(p);
  }
  return std::nullopt;
}

void StoreSimulator::InitiatePurchase(const std::string& product, const std::string& developerPayload,
                                      const std::string& account) {
  const auto fail = [&](StorePurchaseFailure why) {
    if (listener_.purchaseFailed) listener_.purchaseFailed(product, why);
  };
  const StoreProduct* known = FindProduct(product);
  if (!initialized_ || known == nullptr) return fail(StorePurchaseFailure::ProductUnavailable);
  if (auto pending = PendingPurchase(product)) {
    // A transaction still being processed is not handed over early; the call then ends without any
    // callback, and Tick reports the purchase when its time is up.
    const bool busy = std::any_of(processing_.begin(), processing_.end(),
                                  [&](const Processing& p) { return p.transactionId == pending->transactionId; });
    if (!busy && listener_.processPurchase) listener_.processPurchase(*pending);
    return;
  }
  if (presenter_ == nullptr || dialogOpen_) return fail(StorePurchaseFailure::PurchasingUnavailable);
  // Set before Present, since a presenter may answer at once: set afterwards, it would undo the
  // reset in Answer and block every later dialog.
  dialogOpen_ = true;
  // The strings are captured by value because the answer may come long after this call has
  // returned. The simulator itself is captured by pointer and must still exist then.
  presenter_->Present(*known, [this, product, developerPayload, account](StoreDialogAnswer answer) {
    Answer(product, developerPayload, account, answer);
  });
}

void StoreSimulator::Answer(const std::string& product, const std::string& payload, const std::string& account,
                            StoreDialogAnswer answer) {
  // Reset before any callback, so a listener told of a failure can open the next dialog straight
  // away.
  dialogOpen_ = false;
  if (answer != StoreDialogAnswer::Buy) {
    const auto why = answer == StoreDialogAnswer::Cancel ? StorePurchaseFailure::UserCancelled
                                                         : StorePurchaseFailure::PaymentDeclined;
    if (listener_.purchaseFailed) listener_.purchaseFailed(product, why);
    return;
  }
  Pending p{product, NewTransactionId(), clock_(), payload, {}, account};
  // Signed before anything is stored: if signing fails, no transaction is left behind and the
  // player's purchase is reported as failed.
  auto receipt = SignReceipt(p);
  if (!receipt) {
    if (listener_.purchaseFailed) listener_.purchaseFailed(product, StorePurchaseFailure::PurchasingUnavailable);
    return;
  }
  p.receipt = std::move(*receipt);
  pending_.push_back(p);
  // Kept before the game hears of it: a kill from here on still finds it at the next start.
  Save();
  if (config_.processSeconds > 0) {
    // The countdown lives in memory alone. After a restart the saved transaction is handed over by
    // Initialize without waiting again.
    processing_.push_back({p.transactionId, config_.processSeconds});
    return;
  }
  if (listener_.processPurchase) listener_.processPurchase(ToPurchase(p));
}

// Counts down in game time, so nothing moves on while Tick is not called. With processSeconds 2
// and dt 0.5, the time left goes 1.5, 1, 0.5, 0 and the fourth call hands the purchase over.
void StoreSimulator::Tick(double dt) {
  if (processing_.empty()) return;
  std::vector<std::string> done;
  for (Processing& p : processing_) {
    p.left -= dt;
    if (p.left <= 0) done.push_back(p.transactionId);
  }
  // Removed before the callbacks run, so a listener that asks for the same product again no longer
  // finds it busy. The ids in `done` are copies and survive whatever the listener changes.
  std::erase_if(processing_, [](const Processing& p) { return p.left <= 0; });
  for (const std::string& id : done) {
    for (const Pending& p : pending_) {
      if (p.transactionId == id && listener_.processPurchase) {
        listener_.processPurchase(ToPurchase(p));
        // Needed for more than speed: the listener may have confirmed the purchase and so erased
        // from pending_, which makes going on with this loop invalid. An id confirmed before its
        // time was up simply finds no match.
        break;
      }
    }
  }
}

// Matches by product and not by transaction, so all pending entries of that product go. The file
// is rewritten just when something was removed; confirming an unknown product does nothing.
void StoreSimulator::ConfirmPendingPurchase(const std::string& product) {
  const auto before = pending_.size();
  std::erase_if(pending_, [&](const Pending& p) { return p.product == product; });
  if (pending_.size() != before) Save();
}

std::string StoreSimulator::NewTransactionId() const {
  std::array<unsigned char, 12> raw{};
  if (!crypto::RandomBytes(raw)) {
    LogError("store: no random bytes for a transaction id");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "DS.";
  // Each byte becomes two hex digits, high half first: 0xA3 gives "a3". Twelve bytes make 24
  // digits, 27 characters with the prefix.
  for (const unsigned char b : raw) {
    id.push_back(kHex[b >> 4]);
    id.push_back(kHex[b & 15]);
  }
  return id;
}

std::optional<std::string> StoreSimulator::SignReceipt(const Pending& p) const {
  const Json body{{"id", p.transactionId},
                  {"account", p.account},
                  {"purchases",
                   Json::array({{{"productId", p.product},
                                 {"transactionId", p.transactionId},
                                 {"purchaseDate", p.date},
                                 {"developerPayload", p.payload}}})}};
  // Only `body` is signed. The store name and the outer transaction id are added to the finished
  // record afterwards, which is why ParseReceipt takes its values from the verified body.
  auto record = signed_record::Sign(body, config_.privateKeyPem);
  if (!record) return std::nullopt;
  (*record)["Store"] = config_.storeName;
  (*record)["TransactionID"] = p.transactionId;
  return record->dump();
}

std::optional<std::vector<StoreReceiptEntry>> StoreSimulator::ParseReceipt(const std::string& receipt,
                                                                         const std::string& publicKeyPem) {
  const auto body = signed_record::Verify(receipt, publicKeyPem);
  // A missing list is treated like a failed signature, while an empty list gives an empty result,
  // not none.
  if (!body || !body->value("purchases", Json()).is_array()) return std::nullopt;
  const std::string account = body->value("account", "");
  std::vector<StoreReceiptEntry> out;
  for (const Json& e : (*body)["purchases"]) {
    // One malformed entry rejects the whole receipt instead of returning part of it. Missing
    // fields become empty strings or a zero date.
    if (!e.is_object()) return std::nullopt;
    out.push_back({e.value("productId", ""), e.value("transactionId", ""), e.value("purchaseDate", std::int64_t{0}),
                   account});
  }
  return out;
}

void StoreSimulator::Load() {
  pending_.clear();
  const auto text = ReadWholeFile(pendingFile());
  if (!text) return;
  // Parsing with exceptions off turns broken text into a discarded value, which fails the array
  // check below.
  const Json doc = Json::parse(*text, nullptr, false);
  if (!doc.is_array()) {
    LogError("store: the pending purchases file is damaged and is ignored");
    return;
  }
  for (const Json& e : doc) {
    if (!e.is_object()) continue;
    pending_.push_back({e.value("product", ""), e.value("transactionId", ""), e.value("date", std::int64_t{0}),
                        e.value("payload", ""), e.value("receipt", ""), e.value("account", "")});
  }
}

// Writes the full list each time, so the file matches pending_ after every change. An error
// creating the folder is not checked here because the write then fails and is logged.
void StoreSimulator::Save() const {
  Json doc = Json::array();
  for (const Pending& p : pending_) {
    doc.push_back({{"product", p.product},
                   {"transactionId", p.transactionId},
                   {"date", p.date},
                   {"payload", p.payload},
                   {"receipt", p.receipt},
                   {"account", p.account}});
  }
  std::error_code ec;
  std::filesystem::create_directories(pendingFile().parent_path(), ec);
  if (!WriteFileAtomically(pendingFile(), doc.dump())) LogError("store: could not keep the pending purchases");
}

}  // namespace engine
