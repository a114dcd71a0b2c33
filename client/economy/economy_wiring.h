#pragma once
// What the game's composition binds from the economy layer: the store's start after a sign-in,
// the purchase analytics, the shop and the purchase mail's detail.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vantor {

using PurchaseHandler = std::function<void(const std::string& product, const std::string& transaction,
                                           const std::string& receipt, std::function<void()> confirm)>;

// Subscribes `onPurchase` to completed store purchases and `ready` to the store's start (once),
// then registers the products.
void InitStore(const std::vector<std::string>& products, std::function<void()> ready, PurchaseHandler onPurchase);
// First-purchase and purchase events, and the price at the ad network.
void AnalyticsPurchase(const std::string& productId);
// The mail popup's detail of one mail of the user.
void ShowMailDetail(std::int64_t mailId);
// The shop, on its package tab when asked.
void PushShopScreen(bool packageTab);

}  // namespace Vantor
