#pragma once
// Records of the tables the data manager keeps for the whole run, and the two small records that
// every table shares. Field names are the tables' JSON keys.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/enum.h"
#include "platform/json/record.h"

namespace Vantor {

// One entry of an index list inside another row (`NEED_INDEX`, `DIR_INDEX`).
struct INDEX_DATA {
  int INDEX = 0;
  VT_RECORD(INDEX_DATA, INDEX)
};

// An item code (or, for intimacy, a character code) with an amount.
struct ITEM_DATA {
  int INDEX = 0;
  int QTY = 0;
  VT_RECORD(ITEM_DATA, INDEX, QTY)
};

// A tuning value, keyed by one of the value-table keys.
struct VALUE_DATA {
  int INDEX = 0;
  int VALUE = 0;
  VT_RECORD(VALUE_DATA, INDEX, VALUE)
};

// An evidence card of the evidence board.
struct EVIDENCE_DATA {
  int INDEX = 0;
  std::string EVID_PRE;  // code name; names the picture, and is what NEED_EVID refers to
  std::string EVID;      // carried, not read
  int CLOVER = 0;
  int KEY = 0;
  std::vector<INDEX_DATA> DIR_INDEX;  // directions whose completion makes the card available
  std::string NEED_EVID;              // empty, or the EVID_PRE of the card to own first
  VT_RECORD(EVIDENCE_DATA, INDEX, EVID_PRE, EVID, CLOVER, KEY, DIR_INDEX, NEED_EVID)
};

// One intimacy level: the inclusive range of points that counts as level LV.
struct INTIMACY_DATA {
  int LV = 0;
  int MIN = 0;
  int MAX = 0;
  VT_RECORD(INTIMACY_DATA, LV, MIN, MAX)
};

// An outfit of a character.
struct CHAR_CLOTH_DATA {
  VT_VALUED_MEMBER_ENUM(kTYPE, int, Free = 0, Pay = 1)

  int INDEX = 0;
  int CHAR_CODE = 0;
  int SLOT = 0;
  int DEFAULT = 0;         // non-zero: worn when none is chosen
  int INTIMACY_LEVEL = 0;  // 0, or the level at which the outfit is given for free
  kTYPE CLOTH_TYPE = kTYPE::Free;
  std::int64_t STDT = 0;  // sale window of a limited outfit; 0 is open-ended
  std::int64_t EDDT = 0;
  VT_RECORD(CHAR_CLOTH_DATA, INDEX, CHAR_CODE, SLOT, DEFAULT, INTIMACY_LEVEL, CLOTH_TYPE, STDT, EDDT)
};

// A store row.
struct SHOP_DATA {
  int INDEX = 0;
  int TAB = 0;
  int ACTIVE = 0;
  int ACTIVE_CONDITION = 0;  // non-zero: shown only while the special package is buyable
  int SORT_ORDER = 0;
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  int MAX_PURCHASE = 0;  // 0 for unlimited
  std::vector<ITEM_DATA> ITEM;
  int AOS_ID = 0;
  int IOS_ID = 0;
  int ADS = 0;  // non-zero: opens a social page instead of a purchase
  VT_RECORD(SHOP_DATA, INDEX, TAB, ACTIVE, ACTIVE_CONDITION, SORT_ORDER, STDT, EDDT, MAX_PURCHASE, ITEM,
            AOS_ID, IOS_ID, ADS)
};

}  // namespace Vantor
