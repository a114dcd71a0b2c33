/*
 * Filters the shop table for a tab, decides whether a row is sold out and builds the name that
 * sorts its slot. The functions keep no state: the time and the purchase counts come from the
 * caller.
 */
#include "client/economy/shop_rules.h"

#include <algorithm>
#include <cstdio>

#include "client/core/enum_names.h"
#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"

namespace Vantor::ShopRules {

// The result points into the data manager's rows and does not own them.
std::vector<const SHOP_DATA*> Listed(const DataManager& data, int tab, std::int64_t now) {
  std::vector<const SHOP_DATA*> out;
  const bool special = data.IsSpecialPackageBuyable();
  for (const SHOP_DATA& row : data.GetShopDataList()) {
    if (row.ACTIVE == 0 || row.TAB != tab) continue;
    if (!UtilManager::Instance().IsValidTime(row.STDT, now, row.EDDT)) continue;
    if (row.ACTIVE_CONDITION != 0 && !special) continue;
    out.push_back(&row);
  }
  return out;
}

bool IsSoldOut(const SHOP_DATA& row, const DataManager& data, const std::function<int(int)>& purchased,
               bool packageSlot) {
  if (packageSlot && row.INDEX != Constants::kALL_IN_ONE_PACKAGE_PID && row.TAB == kTAB_COSTUME) {
    const bool bought = std::any_of(row.ITEM.begin(), row.ITEM.end(), [&](const ITEM_DATA& item) {
      // An item code counts only if it is a kCHARACTER value, so other items in the package cannot
      // mark it as bought.
      return engine::IsEnumMember(static_cast<kCHARACTER>(item.INDEX)) && data.IsBoughtCharacter(item.INDEX);
    });
    if (bought) return true;
  }
  // A limit of 0 means unlimited, and it also skips the remove-ads test below.
  if (row.MAX_PURCHASE == 0) return false;
  const bool ownsRemoveAds = data.GetItemCount(Constants::kITEM_REMOVE_AD) > 0;
  if (ownsRemoveAds && row.ITEM.size() == 1 && row.ITEM.front().INDEX == Constants::kITEM_REMOVE_AD) return true;
  // Without a `purchased` callback the count is 0. With a limit of 3, a count of 2 is still
  // available and 3 is sold out.
  return (purchased ? purchased(row.AOS_ID) : 0) >= row.MAX_PURCHASE;
}

std::string SlotName(const SHOP_DATA& row, bool soldOut) {
  char order[16];
  // The zero padding keeps text order equal to number order: "A_05" sorts before "A_10", while
  // "A_5" would not.
  std::snprintf(order, sizeof order, "%02d", row.SORT_ORDER);
  return std::string(soldOut ? "B_" : "A_") + order;
}

}  // namespace Vantor::ShopRules
