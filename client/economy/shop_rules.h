#pragma once
// The shop's rules, apart from its screen: which rows a tab lists at a time, whether a row is sold
// out for this player, and the name that orders a slot in its grid (available rows first, each
// group by sort order).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/data/table_records.h"

namespace Vantor {

class DataManager;

namespace ShopRules {

// Tab numbers of the shop table.
inline constexpr int kTAB_PACKAGE = 1;
inline constexpr int kTAB_ITEM = 2;
inline constexpr int kTAB_COSTUME = 3;

// Rows of `tab` that are active, inside their sale window at `now` and, when they ask for it,
// inside the special package's window; in table order.
std::vector<const SHOP_DATA*> Listed(const DataManager& data, int tab, std::int64_t now);

// `purchased` answers the recorded purchase count of a store product id. `packageSlot` applies
// the bought-character rule of costume packages first.
bool IsSoldOut(const SHOP_DATA& row, const DataManager& data, const std::function<int(int)>& purchased,
               bool packageSlot);

// "A_05" while available, "B_05" once sold out.
std::string SlotName(const SHOP_DATA& row, bool soldOut);

}  // namespace ShopRules
}  // namespace Vantor
