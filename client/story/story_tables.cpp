/*
 * Reads the story data into vectors the caller owns. Load fills the sequence and choice tables, a
 * direction row names the two files LoadDirection reads, and FirstOfScene looks a row up by scene
 * number. No state is kept here between calls.
 */
#include "client/story/story_tables.h"

#include <algorithm>
#include <string>

#include "client/data/table_loader.h"

namespace Vantor::StoryTables {

void Load(std::vector<DIRECTION_SEQ_DATA>& directions, std::vector<ENDING_SEQ_DATA>& endings,
          std::vector<BAD_ENDING_DATA>& badEndings, std::vector<SELECT_DATA>& selects) {
  using TableLoader::kJson;
  using TableLoader::kScripts;
  directions = TableLoader::ParseToBundleData<DIRECTION_SEQ_DATA>(kScripts, "Scripts/DIRECTION_SEQ", kJson);
  endings = TableLoader::ParseToBundleData<ENDING_SEQ_DATA>(kScripts, "Scripts/ENDING_SEQ", kJson);
  badEndings = TableLoader::ParseToBundleData<BAD_ENDING_DATA>(kScripts, "Scripts/BAD_ENDING", kJson);
  selects = TableLoader::ParseToBundleData<SELECT_DATA>(kScripts, "Scripts/SELECT", kJson);
}

bool LoadDirection(const BASE_DIRECTION_SEQ_DATA& direction, std::vector<EPISODE_DATA>& rows,
                   std::vector<VN_SCRIPT_DATA>& lines) {
  // Cleared first, so a failed read does not leave the previous direction's content behind.
  rows.clear();
  lines.clear();
  const bool gotRows = TableLoader::ParseToData(rows, TableLoader::kScripts,
                                                "Scripts/" + direction.DIRECTION_FILE, TableLoader::kJson);
  // Read even when the rows failed, so on false one of the two vectors may still be filled.
  const bool gotLines = TableLoader::ParseToData(
      lines, TableLoader::kScripts, "Scripts/English/" + direction.SCRIPT_FILE, TableLoader::kJson);
  return gotRows && gotLines;
}

const DIRECTION_SEQ_DATA* FirstOfScene(const std::vector<DIRECTION_SEQ_DATA>& list, int sceneNumber) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const DIRECTION_SEQ_DATA& r) { return r.SCEN_NUMBER == sceneNumber; });
  // Points into the caller's list, so it is valid only until that vector is reloaded or resized.
  return it == list.end() ? nullptr : &*it;
}

}  // namespace Vantor::StoryTables
