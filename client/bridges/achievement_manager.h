#pragma once
// AchievementManager: maps the game's achievement names (kACHIEVEMENT) to the games services'
// ids, reports an achievement as fully done when its trigger fires, and opens the services' own
// achievement screen. Progress is never partial: every report is 100 percent. A refused sign-in
// silences every report until the app restarts. Which event reaches which achievement is
// AchievementRules'.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/core/singleton.h"
#include "client/data/game_enums.h"
#include "platform/services/achievements_simulator.h"

namespace Vantor {

struct BasedAchieveData {
  std::string KEY;
  std::string ACHIEVEMENT_ID;
  double PROGRESS = 0;
  bool COMPLETE = false;
};

class AchievementManager : public SingletonGameObject<AchievementManager> {
 public:
  using Callback = std::function<void()>;

  using VtObject::Initialization;
  // Only when both lists are given and equally long.
  void Initialization(const std::vector<std::string>& keys, const std::vector<std::string>& achievementIds);
  void LoadAchievements(Callback callback);
  // `callback` runs once the services have answered a report that was sent.
  void ReportProgress(kACHIEVEMENT key, Callback callback = {});
  void ReportProgressWithData(const BasedAchieveData& data, Callback callback = {});
  void ShowAchievementUI();

  // Reports each of the achievements an event reached (AchievementRules).
  void ReportAll(const std::vector<kACHIEVEMENT>& keys);

  [[nodiscard]] const std::vector<BasedAchieveData>& List() const { return m_List; }
  [[nodiscard]] bool IsCancelAuthenticate() const { return m_IsCancelAuthenticate; }

  std::vector<std::string> m_ListOfKeys;
  std::vector<std::string> m_ListOfAchievementId;

 private:
  engine::AchievementsSimulator& Services() const;

  std::vector<BasedAchieveData> m_List;
  bool m_IsCancelAuthenticate = false;
  bool m_bAuthenticating = false;
  std::vector<std::pair<kACHIEVEMENT, Callback>> m_PendingReports;
};

}  // namespace Vantor
