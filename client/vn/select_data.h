#pragma once
// SELECT_DATA: one row of the choice table, a VN_SELECT_DATA with the game's fields.

#include <string>

#include "client/data/table_records.h"
#include "client/vn/vn_records.h"

namespace Vantor {

struct SELECT_DATA : VN_SELECT_DATA {
  std::string IMAGE;  // picture of an image choice; empty for text choices
  int DIR_INDEX = 0;  // a direction to play next, 0 none
  ITEM_DATA INTIMACY;  // intimacy reward: character code and amount

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visitor) {
    VN_SELECT_DATA::VisitFields(self, visitor);
    visitor("IMAGE", self.IMAGE);
    visitor("DIR_INDEX", self.DIR_INDEX);
    visitor("INTIMACY", self.INTIMACY);
  }
  static constexpr std::string_view kRecordName = "SELECT_DATA";
};

}  // namespace Vantor
