#pragma once
// StoryTables: reading the story director's tables and one direction's files from the Scripts
// bundle category.

#include <vector>

#include "client/data/direction_records.h"
#include "client/vn/select_data.h"
#include "client/vn/vn_records.h"

namespace Vantor::StoryTables {

// DIRECTION_SEQ, ENDING_SEQ, BAD_ENDING and SELECT; a missing table is logged and stays empty.
void Load(std::vector<DIRECTION_SEQ_DATA>& directions, std::vector<ENDING_SEQ_DATA>& endings,
          std::vector<BAD_ENDING_DATA>& badEndings, std::vector<SELECT_DATA>& selects);
// The direction rows ("Scripts/" + DIRECTION_FILE) and script lines ("Scripts/English/" +
// SCRIPT_FILE) of one direction; false when either is missing.
bool LoadDirection(const BASE_DIRECTION_SEQ_DATA& direction, std::vector<EPISODE_DATA>& rows,
                   std::vector<VN_SCRIPT_DATA>& lines);
// The first row with that scene number; none when there is none.
const DIRECTION_SEQ_DATA* FirstOfScene(const std::vector<DIRECTION_SEQ_DATA>& list, int sceneNumber);

}  // namespace Vantor::StoryTables
