#pragma once
// The desktop's app store: consumable products with localized prices from settings, a purchase
// dialog of its own (the presenter: Buy, Cancel, or a declined payment for testing), and
// transactions that stay pending until the game confirms them. Pending transactions are kept in
// the data folder, so a game stopped between the store's answer and its own confirmation is handed
// them again when it next initialises the store. Each receipt is signed with the store's private
// key (a signed record, Ed25519); anyone holding the public half can check it. The game names the
// account that buys (as a phone store's obfuscated account id), and the receipt carries it, so a
// backend can tell whose purchase a receipt proves. A bought purchase is processed for
// `processSeconds` of game time before the game hears of it, as a phone store takes a moment; it is
// pending (and kept) from the moment the player bought it. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct StoreProduct {
  std::string id;
  std::string title;
  std::string priceText;  // as the store shows it, "$4.99"
  double price = 0;
  std::string currency;  // ISO 4217, "USD"
};

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class StorePurchaseFailure { UserCancelled, PaymentDeclined, ProductUnavailable, PurchasingUnavailable };
enum class StoreDialogAnswer { Buy, Cancel, Decline };

// One purchase a receipt lists.
struct StoreReceiptEntry {
  std::string product;
  std::string transactionId;
  std::int64_t purchaseDate = 0;  // UTC ms
  std::string account;            // the account the game named when it bought
};

struct StorePurchase {
  std::string product;
  std::string transactionId;
  // {"Store", "TransactionID", "Payload", "Signature"}; the payload is
  // {"id": transaction id, "account", "purchases": [{"productId", "transactionId", "purchaseDate",
  //  "developerPayload"}]}
  std::string receipt;
};

class StorePresenter {
 public:
  virtual ~StorePresenter() = default;
  // Asks the player to buy `product`; calls `answer` once.
  virtual void Present(const StoreProduct& product, std::function<void(StoreDialogAnswer)> answer) = 0;
};

struct StoreConfig {
  std::vector<StoreProduct> products;
  std::string privateKeyPem;  // signs receipts; empty: the store cannot sell
  std::filesystem::path pendingFile;  // empty: the data folder's "store_pending.json"
  std::string storeName = "DesktopStore";
  // How long the store takes to process a bought purchase before it tells the game (game time).
  double processSeconds = 0;
};

struct StoreListener {
  std::function<void()> initialized;
  std::function<void(StoreInitFailure)> initializeFailed;
  std::function<void(const StorePurchase&)> processPurchase;
  std::function<void(const std::string& product, StorePurchaseFailure)> purchaseFailed;
};

class StoreSimulator {
 public:
  explicit StoreSimulator(StoreConfig config = {});

  void SetListener(StoreListener listener) { listener_ = std::move(listener); }
  void SetPresenter(StorePresenter* presenter) { presenter_ = presenter; }

  // Registers the products the game sells that the store also knows, then reports initialised,
  // followed by every transaction still pending from before; or reports why it cannot sell.
  void Initialize(const std::vector<std::string>& productIds);
  [[nodiscard]] bool IsInitialized() const { return initialized_; }

  // Registered products only.
  [[nodiscard]] const StoreProduct* FindProduct(const std::string& id) const;
  // Opens the purchase dialog for `account`. A product with a transaction still pending is handed
  // that one again instead, as a store does.
  void InitiatePurchase(const std::string& product, const std::string& developerPayload,
                        const std::string& account = {});
  // Closes the pending transaction of `product` (the game has delivered it).
  void ConfirmPendingPurchase(const std::string& product);
  [[nodiscard]] std::optional<StorePurchase> PendingPurchase(const std::string& product) const;
  [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }

  // The purchases a receipt lists, when its signature checks against `publicKeyPem`.
  static std::optional<std::vector<StoreReceiptEntry>> ParseReceipt(const std::string& receipt,
                                                                   const std::string& publicKeyPem);

  // Advances the processing of bought purchases by `dt` seconds of game time.
  void Tick(double dt);

  // Game time, so a test or a script can stamp purchases; defaults to the wall clock.
  void SetClock(std::function<std::int64_t()> nowMs) { clock_ = std::move(nowMs); }

 private:
  struct Pending {
    std::string product;
    std::string transactionId;
    std::int64_t date = 0;
    std::string payload;
    std::string receipt;
    std::string account;
  };
  void Answer(const std::string& product, const std::string& payload, const std::string& account,
              StoreDialogAnswer answer);
  [[nodiscard]] std::optional<std::string> SignReceipt(const Pending& p) const;
  void Load();
  void Save() const;
  [[nodiscard]] std::filesystem::path pendingFile() const;
  [[nodiscard]] std::string NewTransactionId() const;
  static StorePurchase ToPurchase(const Pending& p) { return {p.product, p.transactionId, p.receipt}; }

  StoreConfig config_;
  StoreListener listener_;
  StorePresenter* presenter_ = nullptr;
  std::function<std::int64_t()> clock_;
  bool initialized_ = false;
  bool dialogOpen_ = false;
  std::vector<std::string> registered_;
  std::vector<Pending> pending_;
  struct Processing {
    std::string transactionId;
    double left = 0;
  };
  std::vector<Processing> processing_;
};

}  // namespace engine
