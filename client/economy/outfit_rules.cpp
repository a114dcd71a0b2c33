/*
 * Decides from the player's records and an outfit row how a slot looks and what touching it does.
 * LookOf works out lock, worn mark and price for a given time; TouchOf then takes that look, so
 * both must be given the same row and data. Nothing is stored between calls.
 */
#include "client/economy/outfit_rules.h"

#include <algorithm>

#include "client/core/util_manager.h"
#include "client/data/data_manager.h"

namespace Vantor::OutfitRules {
namespace {
constexpr int kSEHUI = 1;

bool InsideWindow(const CHAR_CLOTH_DATA& row, std::int64_t now) {
  // Open bounds where a stamp is 0.
  return (row.STDT == 0 || row.STDT <= now) && (row.EDDT == 0 || now <= row.EDDT);
}
}  // namespace

int LobbyCharacter(const DataManager& data) {
  const int index = data.UserData().LOBBY_CHAR_INDEX;
  return index == 0 ? kSEHUI : index;
}

bool IsCurrentCharacter(const DataManager& data, int charCode) { return LobbyCharacter(data) == charCode; }

bool OwnsCharacter(const DataManager& data, int charCode) {
  const auto& owned = data.UserData().CHARACTER;
  return std::find(owned.begin(), owned.end(), charCode) != owned.end();
}

SlotLook LookOf(const DataManager& data, const CHAR_CLOTH_DATA& row, std::int64_t now) {
  SlotLook look;
  const bool owned = data.HasClothes(row.INDEX);
  // The character is tested first, so its lock text wins even when the outfit itself is owned.
  if (!OwnsCharacter(data, row.CHAR_CODE)) {
    look = {true, kTEXT_CHARACTER_NOT_OWNED};
  } else if (owned) {
    const int worn = data.UserData().LOBBY_CHAR_CLOTH_INDEX;
    // With no outfit chosen (0), the default row counts as the worn one.
    look.worn = worn == row.INDEX || (worn == 0 && row.DEFAULT == 1);
  } else if (row.STDT != 0 || row.EDDT != 0) {
    look = {true, kTEXT_LIMITED};
  } else if (row.INTIMACY_LEVEL != 0) {
    // A row asking for level 3 is locked at level 2; at level 3 it stays unlocked although the
    // outfit is not in the player's clothes.
    if (data.GetCurrentIntimacyLevel(row.CHAR_CODE) < row.INTIMACY_LEVEL) look = {true, kTEXT_INTIMACY};
  } else {
    look = {true, kTEXT_LOCKED};
  }
  // Any outfit not owned is for sale while its window is open (a row without stamps always is);
  // one given for intimacy never is.
  if (!owned && row.INTIMACY_LEVEL == 0) look.price = InsideWindow(row, now);
  return look;
}

// Price is tested before lock because an unowned outfit on sale can have both set; the other order
// would block its purchase.
kTOUCH TouchOf(const DataManager& data, const CHAR_CLOTH_DATA& row, const SlotLook& look, bool night) {
  if (!OwnsCharacter(data, row.CHAR_CODE)) return kTOUCH::Nothing;
  if (look.price) return kTOUCH::OfferPurchase;
  if (look.lock) return kTOUCH::Nothing;
  if (row.CHAR_CODE == kSEHUI && night) return kTOUCH::NightRefused;
  return kTOUCH::Wear;
}

}  // namespace Vantor::OutfitRules
