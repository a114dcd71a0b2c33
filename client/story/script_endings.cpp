// Which ending plays when the main story runs out, and how endings are counted and named.

#include <algorithm>
#include <set>

#include "client/core/text_manager.h"
#include "client/data/data_manager.h"
#include "client/rules/ending_counts.h"
#include "client/rules/story_rules.h"
#include "client/story/script_manager.h"

namespace Vantor {

// Returns false only when no ending qualifies for the player's round, which lets a caller fall
// back to the lobby.
bool ScriptManager::PlayEnding() {
  const ENDING_SEQ_DATA* ending = GetEndingDirection(StoryRules::EndingOrder());
  if (ending == nullptr) return false;
  PrepareData(*ending);
  PlayGame(false, 0);
  return true;
}

const ENDING_SEQ_DATA* ScriptManager::GetEndingDirection(const std::vector<int>& types) const {
  return StoryRules::PickEnding(m_ListOfEndingSeq, DataManager::Instance().UserData().ROUND, types);
}

// Rows sharing a SCEN_NUMBER within one table count once, while a number found in both tables
// counts twice: ending scenes 3, 3, 5 and bad-ending scene 5 give 2 + 1 = 3.
int ScriptManager::GetEndingCount() const {
  std::set<int> scenes;
  for (const ENDING_SEQ_DATA& row : m_ListOfEndingSeq) scenes.insert(row.SCEN_NUMBER);
  return static_cast<int>(scenes.size()) + GetBadEndingCount();
}

int ScriptManager::GetBadEndingCount() const {
  std::set<int> scenes;
  for (const BAD_ENDING_DATA& row : m_ListOfBadEnding) scenes.insert(row.SCEN_NUMBER);
  return static_cast<int>(scenes.size());
}

std::string ScriptManager::GetEndingName(int sceneNumber) const {
  if (sceneNumber < 0 || sceneNumber > 99) return {};  // no two-digit form: no such text
  // The multiplication leaves room for exactly two digits, so scene 7 gives 623207 and scene 99
  // gives 623299; a scene of 100 would run into the codes of the next prefix.
  const int code = kTEXT_ENDING_NAME_PREFIX * 100 + sceneNumber;
  return TextManager::Instance().GetBundleText(code);
}

// The three tables are passed along because the saved user data alone does not say which kind a
// finished row belongs to.
int ScriptManager::GetCompleteEndingCount(int selectType) const {
  return EndingCounts::Complete(DataManager::Instance().UserData(), m_ListOfEndingSeq, m_ListOfBadEnding,
                                m_ListOfDirectionSeq, selectType);
}

}  // namespace Vantor
