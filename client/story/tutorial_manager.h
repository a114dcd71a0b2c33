#pragma once
// TutorialManager: the one-time guided tours of the hub screens. It picks a tour's steps from the
// step table and the tour table, and shows them on the tutorial layer (UITutorialInput), which
// reports the tour complete to the server. A completed tour never shows again.
//
//   TutorialManager::Instance().PlayTutorial(TutorialManager::kTYPE::SideStory);

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/singleton.h"
#include "client/data/content_records.h"

namespace Vantor {

class TutorialManager : public SingletonGameObject<TutorialManager> {
 public:
  VT_VALUED_MEMBER_ENUM(kTYPE, int, MainEpisode = 1, MainMenu = 2, Evidence = 3, CaseFile = 4, SideStory = 5,
                        Typical = 6, TimeAttack = 7)
  static constexpr int kTYPE_COUNT = 7;

  // Once, when the manager is made; loads the tables unless every tour is done already.
  void Awake() override { Initialization(); }
  void Initialization() override;
  void DisposeObject() override;

  // Shows the tour unless tutorials are off or the player has completed it.
  void PlayTutorial(kTYPE tuto);
  [[nodiscard]] bool HasTutorial(kTYPE tuto) const;
  // The steps of a tour: for each of its tour rows in file order, the first step of that index.
  [[nodiscard]] std::vector<TUTORIAL_DATA> GetSteps(kTYPE tuto) const;

  // Tables as given (tests, and the loader).
  void SetTables(std::vector<TUTORIAL_DATA> steps, std::vector<TUTORIAL_DIRECTION_DATA> directions);
  [[nodiscard]] bool IsLoaded() const { return m_bLoaded; }

 private:
  void LoadTables();

  std::vector<TUTORIAL_DATA> m_ListOfTutorialData;
  std::vector<TUTORIAL_DIRECTION_DATA> m_ListOfTutorialDirectionData;
  bool m_bReady = false;
  bool m_bLoaded = false;
};

}  // namespace Vantor
