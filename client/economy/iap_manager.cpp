/*
 * Carries a purchase from the request to the recorded receipt. InitProductIds subscribes to the
 * store and starts it; the store answers through the listener while Update ticks it. New purchases
 * arrive in ProcessPurchase and waiting ones are picked up by ReqPurchase, and both go on to
 * ConfirmPendingPurchase. That method compares the signed receipt with m_PurcaseReceipt and either
 * raises OnPurchaseComplete or closes the transaction.
 */
#include "client/economy/iap_manager.h"

#include <algorithm>

#include "client/bridges/bridge_services.h"
#include "client/core/util_manager.h"
#include "client/economy/ui_desktop_store.h"
#include "client/net/backend_connection.h"
#include "platform/app/time.h"
#include "platform/log/log.h"

namespace Vantor {

Multicast<bool>& IAPManager::OnConnect() {
  static Multicast<bool> event;
  return event;
}

Multicast<>& IAPManager::OnPurchaseReady() {
  static Multicast<> event;
  return event;
}

Multicast<const std::string&, const std::string&, const std::string&, std::function<void()>>&
IAPManager::OnPurchaseComplete() {
  static Multicast<const std::string&, const std::string&, const std::string&, std::function<void()>> event;
  return event;
}

engine::StoreSimulator& IAPManager::Store() {
  // Binds the desktop store at first use. A key set earlier through SetReceiptKey is kept, and a
  // store given through SetStore bypasses this block, key included.
  if (m_Store == nullptr) {
    m_Store = &BridgeServices::Instance().Store();
    if (m_ReceiptKey.empty()) m_ReceiptKey = BridgeServices::Instance().DesktopStore().PublicKey;
  }
  return *m_Store;
}

void IAPManager::DisposeObject() {
  if (m_Store != nullptr) {
    // The store is not owned here and may outlive the manager, so it must let go of the callbacks
    // and of the presenter, which can be the one m_Presenter owns.
    m_Store->SetListener({});
    m_Store->SetPresenter(nullptr);
  }
  OnPurchaseComplete().Clear();
  OnPurchaseReady().Clear();
  m_PurcaseReceipt.clear();
  SingletonGameObject<IAPManager>::DisposeObject();
}

void IAPManager::Update() {
  // Uses m_Store directly, so a frame update does not bind the desktop store before something
  // needs it.
  if (m_Store != nullptr) m_Store->Tick(engine::Time::deltaTime());
}

void IAPManager::Subscribe() {
  // The callbacks hold a Ref and look it up on each call, so an event that comes after the manager
  // is gone is dropped.
  engine::Ref<IAPManager> self(this);
  auto with = [self](auto f) {
    return [self, f](auto&&... args) {
      if (IAPManager* m = self.get()) f(*m, args...);
    };
  };
  engine::StoreListener l;
  l.initialized = with([](IAPManager& m) { m.OnInitialized(); });
  l.initializeFailed = with([](IAPManager& m, engine::StoreInitFailure why) { m.OnInitializeFailed(why); });
  l.processPurchase = with([](IAPManager& m, const engine::StorePurchase& p) { m.ProcessPurchase(p); });
  l.purchaseFailed = with([](IAPManager& m, const std::string& product, engine::StorePurchaseFailure why) {
    m.OnPurchaseFailed(product, why);
  });
  Store().SetListener(std::move(l));
  if (!m_Presenter) m_Presenter = std::make_unique<DesktopStorePresenter>();
  // The override is read only here; one set later takes effect at the next InitProductIds.
  Store().SetPresenter(m_PresenterOverride != nullptr ? m_PresenterOverride : m_Presenter.get());
}

void IAPManager::InitProductIds(const std::vector<std::string>& productIds) {
  // Raised before Initialize because the answer may come from within that call; OnInitialized or
  // OnInitializeFailed lowers it.
  Busy(true);
  Subscribe();
  Store().Initialize(productIds);
}

void IAPManager::OnInitialized() {
  // Set before the ready event, so that its handlers can already look up products and prices.
  m_bController = true;
  m_InitializationFailureReason.reset();
  Busy(false);
  OnPurchaseReady().Invoke();
}

// Leaves m_bController alone: after a failed first start ReqPurchase returns at once and price
// strings are empty, while the ready event still fires for whoever waits on it.
void IAPManager::OnInitializeFailed(engine::StoreInitFailure why) {
  m_InitializationFailureReason = why;
  switch (why) {
    case engine::StoreInitFailure::PurchasingUnavailable:
      engine::LogWarning("Billing disabled!");
      break;
    case engine::StoreInitFailure::NoProductsAvailable:
      engine::LogWarning("No products available for purchase!");
      break;
    case engine::StoreInitFailure::AppNotKnown:
      engine::LogWarning("Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
  Busy(false);
  // The game goes on without a store.
  OnPurchaseReady().Invoke();
}

void IAPManager::ReqPurchase(int productId) {
  const std::string id = std::to_string(productId);
  if (!m_bController || Store().FindProduct(id) == nullptr) return;
  // A purchase still pending is settled first instead of starting another beside it. If it was
  // never recorded it is delivered now; if it was, it is closed and a new one starts.
  if (auto pending = Store().PendingPurchase(id)) {
    ConfirmPendingPurchase(*pending, true);
    return;
  }
  StartPurchase(id);
}

void IAPManager::StartPurchase(const std::string& product) {
  Busy(true);
  // The store's receipt names the signed-in account, so the purchase is granted to it alone.
  Store().InitiatePurchase(product, UtilManager::GetNewGuid(), BackendConnection::Instance().GetUUID());
}

void IAPManager::ProcessPurchase(const engine::StorePurchase& purchase) {
  Busy(false);
  ConfirmPendingPurchase(purchase, false);
}

void IAPManager::ConfirmPendingPurchase(const engine::StorePurchase& purchase, bool fresh) {
  const auto receipts = engine::StoreSimulator::ParseReceipt(purchase.receipt, m_ReceiptKey);
  if (!receipts) {
    // Not the store's signature: nothing is granted for it.
    engine::LogError("store: the receipt of {} does not check; it is closed without a grant", purchase.product);
    Store().ConfirmPendingPurchase(purchase.product);
    return;
  }
  std::optional<std::int64_t> time;
  // Ends with the date of the last entry not yet recorded. With T1 recorded and T2 not, `time` is
  // T2's date; with both recorded it stays empty and the purchase counts as delivered.
  for (const engine::StoreReceiptEntry& r : *receipts) {
    if (!HasReceipt(r.product, r.transactionId)) time = r.purchaseDate;
  }
  if (time) {
    engine::Ref<IAPManager> self(this);
    // Copied because the confirm action may run long after this call, when `purchase` no longer
    // exists.
    const std::string product = purchase.product;
    const std::string transaction = purchase.transactionId;
    const std::int64_t dt = *time;
    OnPurchaseComplete().Invoke(product, transaction, purchase.receipt, [self, product, transaction, dt] {
      if (!self) return;
      // Recorded before the store closes the transaction, so a delivery repeated in between is
      // recognized by HasReceipt.
      self->AddReceipt(product, transaction, dt);
      self->Store().ConfirmPendingPurchase(product);
    });
    return;
  }
  // Delivered before (the server has it): close it, so it is not handed over again.
  engine::LogInfo("store: {} {} was delivered before; closed", purchase.product, purchase.transactionId);
  Store().ConfirmPendingPurchase(purchase.product);
  // Only ReqPurchase passes `fresh`, since there the player asked to buy. A delivery from the
  // store itself must not start a purchase.
  if (fresh) StartPurchase(purchase.product);
}

void IAPManager::OnPurchaseFailed(const std::string& product, engine::StorePurchaseFailure why) {
  engine::LogInfo("store: the purchase of {} did not complete ({})", product, static_cast<int>(why));
  Busy(false);
  if (m_PurchaseFailure) m_PurchaseFailure(product);
}

std::string IAPManager::GetProductPriceString(const std::string& id) const {
  const engine::StoreProduct* p = GetProductMetaData(id);
  return p != nullptr ? p->priceText : std::string();
}

const engine::StoreProduct* IAPManager::GetProductMetaData(const std::string& id) const {
  // Reads m_Store because Store() could bind one, which a const lookup must not do. Callers get
  // null until the store has started.
  if (!m_bController || m_Store == nullptr) return nullptr;
  return m_Store->FindProduct(id);
}

int IAPManager::GetPurchasedCount() const {
  // Counts transactions, not products: two under one id and one under another give 3.
  int n = 0;
  for (const auto& [id, list] : m_PurcaseReceipt) n += static_cast<int>(list.size());
  return n;
}

int IAPManager::GetPurchasedCount(int productId) const {
  const auto it = m_PurcaseReceipt.find(std::to_string(productId));
  return it != m_PurcaseReceipt.end() ? static_cast<int>(it->second.size()) : 0;
}

std::vector<std::string> IAPManager::GetPurchasedID() const {
  std::vector<std::string> out;
  for (const auto& [id, list] : m_PurcaseReceipt) {
    if (!list.empty()) out.push_back(id);
  }
  return out;
}

void IAPManager::AddReceipt(const std::string& productId, const std::string& transactionId, std::int64_t dt) {
  // The pair of product and transaction is the key, so "Restore" is kept once per product but may
  // appear under several products.
  if (HasReceipt(productId, transactionId)) return;
  m_PurcaseReceipt[productId].push_back({dt, transactionId});
}

bool IAPManager::HasReceipt(const std::string& productId, const std::string& transactionId) const {
  const auto it = m_PurcaseReceipt.find(productId);
  if (it == m_PurcaseReceipt.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const IAPData& d) { return d.TransactionID == transactionId; });
}

}  // namespace Vantor
