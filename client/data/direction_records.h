#pragma once
// Records of the direction tables the story director loads: playable directions, endings and bad
// endings.

#include <string>
#include <vector>

#include "client/data/derived_record.h"
#include "client/data/table_records.h"

namespace Vantor {

// One playable direction; the base of the main-story and ending rows.
struct BASE_DIRECTION_SEQ_DATA {
  int INDEX = 0;             // unique across DIRECTION_SEQ and ENDING_SEQ
  int SCEN_NUMBER = 0;       // main story: the round's MAIN_INDEX at which the row plays
  int SUB_SCEN_NUMBER = 0;   // shown after a dash in the lobby; 0 for none
  int NEXT_SCEN_NUMBER = 0;  // the round's MAIN_INDEX once the row is finished
  std::string DIRECTION_FILE;
  std::string SCRIPT_FILE;
  int TYPE = 0;  // the story director's row kind
  int STRING_INDEX = 0;
  VT_RECORD(BASE_DIRECTION_SEQ_DATA, INDEX, SCEN_NUMBER, SUB_SCEN_NUMBER, NEXT_SCEN_NUMBER, DIRECTION_FILE,
            SCRIPT_FILE, TYPE, STRING_INDEX)
};

// Main story, prologue and side stories.
struct DIRECTION_SEQ_DATA : BASE_DIRECTION_SEQ_DATA {
  int QTY = 0;        // clover price of a side story
  int NEED_TYPE = 0;  // kind of condition under which the row plays or unlocks
  std::vector<INDEX_DATA> NEED_INDEX;
  VT_DERIVED_RECORD(DIRECTION_SEQ_DATA, BASE_DIRECTION_SEQ_DATA, QTY, NEED_TYPE, NEED_INDEX)
};

struct ENDING_SEQ_DATA : BASE_DIRECTION_SEQ_DATA {
  int RESULT_INDEX = 0;                // must be among the round's completed directions
  std::vector<INDEX_DATA> NEED_INDEX;  // choices that must all have been picked in the round
  VT_DERIVED_RECORD(ENDING_SEQ_DATA, BASE_DIRECTION_SEQ_DATA, RESULT_INDEX, NEED_INDEX)
};

struct BAD_ENDING_DATA {
  int BAD_INDEX = 0;    // also the direction index recorded as completed
  int SCEN_NUMBER = 0;  // groups bad endings into one collectable entry
  int CHAR_CODE = 0;
  VT_RECORD(BAD_ENDING_DATA, BAD_INDEX, SCEN_NUMBER, CHAR_CODE)
};

}  // namespace Vantor
