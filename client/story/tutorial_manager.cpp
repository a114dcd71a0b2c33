/*
 * Decides whether a guided tour may run, collects its steps and hands them to the tutorial layer.
 * Tables load when the manager is made unless the player's completed list is already full, and
 * PlayTutorial loads them later if they turn out to be needed. Screens around the tour are
 * notified before the layer opens, and the layer's disposal ends the time-attack and case-file
 * changes.
 */
#include "client/story/tutorial_manager.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/table_loader.h"
#include "client/story/ui_tutorial_input.h"
#include "client/vn/ui_select_timer.h"
#include "platform/log/log.h"

namespace Vantor {

void TutorialManager::Initialization() {
  // m_bReady means this has run, m_bLoaded that the tables are in memory; with seven completed
  // entries the first is true and the second stays false.
  if (m_bReady) return;
  m_bReady = true;
  if (static_cast<int>(DataManager::Instance().UserData().COMPLETE_TUTORIAL.size()) >= kTYPE_COUNT) return;
  LoadTables();
}

void TutorialManager::LoadTables() {
  using TableLoader::kJson;
  using TableLoader::kScripts;
  m_ListOfTutorialData = TableLoader::ParseToBundleData<TUTORIAL_DATA>(kScripts, "Scripts/TUTORIAL", kJson);
  m_ListOfTutorialDirectionData =
      TableLoader::ParseToBundleData<TUTORIAL_DIRECTION_DATA>(kScripts, "Scripts/TUTORIAL_DIRECTION_SEQ", kJson);
  m_bLoaded = true;
}

void TutorialManager::SetTables(std::vector<TUTORIAL_DATA> steps, std::vector<TUTORIAL_DIRECTION_DATA> directions) {
  m_ListOfTutorialData = std::move(steps);
  m_ListOfTutorialDirectionData = std::move(directions);
  // Both flags are set so that neither Initialization nor PlayTutorial reads the files over these
  // tables.
  m_bReady = true;
  m_bLoaded = true;
}

void TutorialManager::DisposeObject() {
  m_ListOfTutorialData.clear();
  m_ListOfTutorialDirectionData.clear();
  // Reset so that a later Initialization checks the completed list and loads afresh.
  m_bReady = false;
  m_bLoaded = false;
  SingletonGameObject::DisposeObject();
}

bool TutorialManager::HasTutorial(kTYPE tuto) const {
  const std::vector<int>& done = DataManager::Instance().UserData().COMPLETE_TUTORIAL;
  return std::find(done.begin(), done.end(), static_cast<int>(tuto)) != done.end();
}

// Order comes from the tour rows: rows pointing at steps 12 and then 10 give 12, 10. A row whose
// index has no step is left out.
std::vector<TUTORIAL_DATA> TutorialManager::GetSteps(kTYPE tuto) const {
  std::vector<TUTORIAL_DATA> steps;
  for (const TUTORIAL_DIRECTION_DATA& row : m_ListOfTutorialDirectionData) {
    if (row.TYPE != static_cast<int>(tuto)) continue;
    const auto step = std::find_if(m_ListOfTutorialData.begin(), m_ListOfTutorialData.end(),
                                   [&](const TUTORIAL_DATA& s) { return s.INDEX == row.TUTORIAL_INDEX; });
    if (step != m_ListOfTutorialData.end()) steps.push_back(*step);
  }
  return steps;
}

void TutorialManager::PlayTutorial(kTYPE tuto) {
  if (!DataManager::Instance().ServerData().ENABLE_TUTORIAL || HasTutorial(tuto)) return;
  // A player who had every tour done when this was made (another account since) loads them now.
  if (!m_bLoaded) LoadTables();
  GameManager& gm = GameManager::Instance();
  // One tour at a time. The second is not queued; it needs another PlayTutorial call.
  if (gm.GetObject<UITutorialInput>() != nullptr) {
    engine::LogInfo("tutorial: {} waits, another tour is showing", EnumName(tuto));
    return;
  }
  std::vector<TUTORIAL_DATA> steps = GetSteps(tuto);
  switch (tuto) {
    case kTYPE::TimeAttack:
      gm.Notify<UISelectTimer>(UISelectTimer::kNOTIFY::EnableTutorialMode);
      break;
    case kTYPE::CaseFile:
      TutorialScreens::NotifyRewardAd(TutorialScreens::kREWARD_AD_NOTIFY::HideRoot);
      break;
    case kTYPE::MainMenu:
      TutorialScreens::NotifyRewardAd(TutorialScreens::kREWARD_AD_NOTIFY::ShowRoot);
      break;
    default:
      break;
  }
  auto* layer = gm.Push<UITutorialInput>(Constants::kPREFAB_UI_TUTORIAL_INPUT);
  if (layer == nullptr) {
    engine::LogError("tutorial: the tutorial layer could not open");
    // No layer exists to switch the timer's tutorial mode off on disposal, so it is done here.
    if (tuto == kTYPE::TimeAttack) gm.Notify<UISelectTimer>(UISelectTimer::kNOTIFY::DisableTutorialMode);
    return;
  }
  layer->UpdateUI(static_cast<int>(tuto), std::move(steps));
}

}  // namespace Vantor
