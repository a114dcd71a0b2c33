#pragma once
// IAPManager: the store purchases. It registers every shop product with the store, keeps the
// purchases already recorded for this account (the user data's "PURCHASE" map and the purchases
// confirmed this run), and hands a processed store purchase to the game once per transaction. The
// store transaction stays pending until the game's confirm action runs, which the server update
// does only after it has stored the purchase; a transaction left pending is handed over again at
// the next start and, once its receipt is recorded, closed without a second grant.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/multicast.h"
#include "client/core/singleton.h"
#include "platform/services/store_simulator.h"

namespace Vantor {

struct IAPData {
  std::int64_t DT = 0;
  std::string TransactionID;  // empty for a social-page item, "Restore" for a restored one
};

class IAPManager : public SingletonGameObject<IAPManager> {
 public:
  // True while a store operation is under way: the wait indicator blocks the screen.
  static Multicast<bool>& OnConnect();
  static Multicast<>& OnPurchaseReady();
  // Product id, transaction id, the store's signed receipt (the backend's proof of the purchase),
  // and the action that records the purchase and closes the store's transaction.
  static Multicast<const std::string&, const std::string&, const std::string&, std::function<void()>>&
  OnPurchaseComplete();

  void DisposeObject() override;
  // Lets the store's processing run on game time.
  void Update() override;

  void InitProductIds(const std::vector<std::string>& productIds);
  void ReqPurchase(int productId);

  [[nodiscard]] std::string GetProductPriceString(const std::string& id) const;
  [[nodiscard]] const engine::StoreProduct* GetProductMetaData(const std::string& id) const;
  [[nodiscard]] int GetPurchasedCount() const;
  [[nodiscard]] int GetPurchasedCount(int productId) const;
  [[nodiscard]] std::vector<std::string> GetPurchasedID() const;
  void AddReceipt(const std::string& productId, const std::string& transactionId, std::int64_t dt);
  [[nodiscard]] bool HasReceipt(const std::string& productId, const std::string& transactionId) const;
  void Clear() { m_PurcaseReceipt.clear(); }

  [[nodiscard]] bool IsReady() const { return m_bController; }
  [[nodiscard]] std::optional<engine::StoreInitFailure> InitializationFailureReason() const {
    return m_InitializationFailureReason;
  }

  // The store behind it: the desktop store of the game's services unless a test gives its own.
  void SetStore(engine::StoreSimulator* store) { m_Store = store; }
  // The store's purchase dialog: its own layer unless a test answers it.
  void SetPresenter(engine::StorePresenter* presenter) { m_PresenterOverride = presenter; }
  // Checks receipts against the store's public key (from the store's settings).
  void SetReceiptKey(std::string publicKeyPem) { m_ReceiptKey = std::move(publicKeyPem); }

 private:
  engine::StoreSimulator& Store();
  void Subscribe();
  void OnInitialized();
  void OnInitializeFailed(engine::StoreInitFailure why);
  void ProcessPurchase(const engine::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& product, engine::StorePurchaseFailure why);
  // Hands the purchase to the game when its receipt lists a purchase not yet recorded; with
  // `fresh`, a product whose every receipt is recorded is closed and bought anew.
  void ConfirmPendingPurchase(const engine::StorePurchase& purchase, bool fresh);
  void StartPurchase(const std::string& product);
  static void Busy(bool busy) { OnConnect().Invoke(busy); }

  engine::StoreSimulator* m_Store = nullptr;
  std::unique_ptr<engine::StorePresenter> m_Presenter;
  engine::StorePresenter* m_PresenterOverride = nullptr;
  std::string m_ReceiptKey;
  bool m_bController = false;
  std::map<std::string, std::vector<IAPData>> m_PurcaseReceipt;
  std::optional<engine::StoreInitFailure> m_InitializationFailureReason;
  std::function<void(const std::string&)> m_PurchaseFailure;
};

}  // namespace Vantor
