/*
 * Joins the economy singletons to the game through free functions. InitStore replaces the purchase
 * and ready subscriptions and only then starts the store, whose events reach the given handlers.
 * AnalyticsPurchase reads the receipts IAPManager has recorded, so its result depends on when it
 * is called during a purchase. The two remaining functions push screens through GameManager.
 */
#include "client/economy/economy_wiring.h"

#include <memory>

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/iap_manager.h"
#include "client/economy/ui_mail_popup.h"
#include "client/economy/ui_shop.h"
#include "platform/log/log.h"

namespace Vantor {

void InitStore(const std::vector<std::string>& products, std::function<void()> ready, PurchaseHandler onPurchase) {
  IAPManager& iap = IAPManager::Instance();
  // Cleared so that a second InitStore does not leave the earlier handler in place, which would
  // deliver the same purchase twice.
  IAPManager::OnPurchaseComplete().Clear();
  IAPManager::OnPurchaseComplete().Add(
      [onPurchase = std::move(onPurchase)](const std::string& product, const std::string& transaction,
                                           const std::string& receipt, std::function<void()> confirm) {
        if (onPurchase) onPurchase(product, transaction, receipt, std::move(confirm));
      });
  IAPManager::OnPurchaseReady().Clear();
  // Once: a later start of the store (after a sign-out) brings its own.
  auto once = std::make_shared<std::function<void()>>(std::move(ready));
  IAPManager::OnPurchaseReady().Add([once] {
    // The function is emptied before it runs, so a repeated ready event, even one raised from
    // inside it, finds nothing to call.
    if (auto run = std::exchange(*once, nullptr)) run();
  });
  iap.InitProductIds(products);
}

void AnalyticsPurchase(const std::string& productId) {
  // Has to run before the purchase's confirm action: that action adds the receipt, the count
  // becomes 1, and a first purchase would no longer be seen as one.
  const bool first = IAPManager::Instance().GetPurchasedCount() == 0;
  AnalyticsManager::Instance().Purchase(productId, first);
  if (const engine::StoreProduct* meta = IAPManager::Instance().GetProductMetaData(productId))
    AnalyticsManager::Instance().PurchaseAmount(static_cast<float>(meta->price), meta->currency);
}

void ShowMailDetail(std::int64_t mailId) {
  const MAIL_DATA* mail = DataManager::Instance().GetMailData(mailId);
  if (mail == nullptr) return;
  // Copied so that the detail does not depend on the pointer still being valid after Push has
  // opened the popup.
  const MAIL_DATA copy = *mail;
  if (auto* popup = GameManager::Instance().Push<UIMailPopup>(Constants::kPREFAB_UI_MAIL_POPUP))
    popup->UpdateUI(UIMailPopup::kSTATE::Detail, {copy});
}

void PushShopScreen(bool packageTab) {
  GameManager& game = GameManager::Instance();
  UIShop* shop = game.Push<UIShop>(Constants::kPREFAB_UI_SHOP);
  if (shop == nullptr) {
    engine::LogError("the shop could not open");
    return;
  }
  if (packageTab) shop->Notify(UIShop::kNOTIFY::ShowPackageTab);
}

}  // namespace Vantor
