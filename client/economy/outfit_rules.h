#pragma once
// What the character and outfit screens show and allow, decided from the records alone: which
// character is the lobby's, how an outfit slot looks (lock, worn mark, price) and what its touch does.

#include <cstdint>

#include "client/data/table_records.h"

namespace Vantor {

class DataManager;

namespace OutfitRules {

// Bundle texts of the outfit lock.
inline constexpr int kTEXT_CHARACTER_NOT_OWNED = 51049;
inline constexpr int kTEXT_LIMITED = 51055;
inline constexpr int kTEXT_INTIMACY = 51054;
inline constexpr int kTEXT_LOCKED = 51060;

// The lobby's character: LOBBY_CHAR_INDEX, where 0 (none chosen) counts as character 1.
int LobbyCharacter(const DataManager& data);
bool IsCurrentCharacter(const DataManager& data, int charCode);
bool OwnsCharacter(const DataManager& data, int charCode);

struct SlotLook {
  bool lock = false;
  int lockText = 0;  // bundle text on the lock, 0 for none
  bool worn = false;
  bool price = false;  // the outfit is offered for clovers
};
// How the slot of `row` looks at `now` (UTC ms).
SlotLook LookOf(const DataManager& data, const CHAR_CLOTH_DATA& row, std::int64_t now);

enum class kTOUCH { Nothing, OfferPurchase, NightRefused, Wear };
// What a touch on the slot does; `night` is whether character 1 wears her night look now.
kTOUCH TouchOf(const DataManager& data, const CHAR_CLOTH_DATA& row, const SlotLook& look, bool night);

}  // namespace OutfitRules
}  // namespace Vantor
