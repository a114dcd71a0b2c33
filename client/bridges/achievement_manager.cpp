/*
 * Links the game's achievement keys to the services' ids and sends reports through an asynchronous
 * service. Initialization stores the two parallel lists, LoadAchievements joins the services'
 * answer with them into m_List, and ReportProgress finds its key there. Reports made while signed
 * out wait in m_PendingReports for one sign-in, then run again once the list is loaded. The
 * service callbacks hold an engine::Ref and stop if the manager is gone.
 */
#include "client/bridges/achievement_manager.h"

#include <algorithm>

#include "client/bridges/bridge_services.h"
#include "platform/log/log.h"

namespace Vantor {

engine::AchievementsSimulator& AchievementManager::Services() const {
  return BridgeServices::Instance().Achievements();
}

void AchievementManager::Initialization(const std::vector<std::string>& keys,
                                        const std::vector<std::string>& achievementIds) {
  // The lists are paired by position, so unequal lengths would give keys the wrong ids or none.
  if (keys.empty() || achievementIds.empty() || keys.size() != achievementIds.size()) {
    engine::LogWarning("achievements: {} names for {} ids; not initialised", keys.size(),
                       achievementIds.size());
    return;
  }
  m_IsCancelAuthenticate = false;
  m_ListOfKeys = keys;
  m_ListOfAchievementId = achievementIds;
  // The desktop's services define the game's achievements unless the settings name others.
  if (Services().defined().empty()) Services().Define(achievementIds);
  LoadAchievements(nullptr);
}

void AchievementManager::LoadAchievements(Callback callback) {
  // Signed out, this returns without running `callback`.
  if (!Services().IsSignedIn()) return;
  m_List.clear();
  engine::Ref<AchievementManager> self(this);
  Services().LoadAchievements([self, callback](std::optional<std::vector<engine::AchievementState>> list) {
    if (!self) return;
    if (list) {
      self->m_List.clear();
      for (const auto& a : *list) {
        const auto& ids = self->m_ListOfAchievementId;
        const auto it = std::find(ids.begin(), ids.end(), a.id);
        if (it == ids.end()) continue;
        const auto at = static_cast<std::size_t>(it - ids.begin());
        // An id found at position 2 takes the key at position 2; ids the game does not list were
        // skipped above.
        self->m_List.push_back({self->m_ListOfKeys[at], a.id, a.percent, a.completed});
      }
    }
    // Runs after a failed load too, with m_List left empty.
    if (callback) callback();
  });
}

void AchievementManager::ReportProgress(kACHIEVEMENT key, Callback callback) {
  if (m_IsCancelAuthenticate) return;
  if (!Services().IsSignedIn()) {
    // Reports of one event (three clover thresholds at once) share one sign-in prompt.
    m_PendingReports.emplace_back(key, std::move(callback));
    if (m_bAuthenticating) return;
    m_bAuthenticating = true;
    engine::Ref<AchievementManager> self(this);
    Services().Authenticate([self](bool ok) {
      if (!self) return;
      self->m_bAuthenticating = false;
      // The queue is emptied before the outcome is checked, so a refusal drops the waiting reports
      // without running their callbacks.
      auto pending = std::exchange(self->m_PendingReports, {});
      if (!ok) {
        self->m_IsCancelAuthenticate = true;
        return;
      }
      self->m_IsCancelAuthenticate = false;
      self->LoadAchievements([self, pending] {
        if (!self) return;
        for (const auto& [k, cb] : pending) self->ReportProgress(k, cb);
      });
    });
    return;
  }
  const std::string_view name = EnumName(key);
  const auto it =
      std::find_if(m_List.begin(), m_List.end(), [&](const BasedAchieveData& d) { return d.KEY == name; });
  // An unlisted or already completed key ends here, and its callback does not run.
  if (it == m_List.end() || it->COMPLETE) return;
  ReportProgressWithData(*it, std::move(callback));
}

void AchievementManager::ReportProgressWithData(const BasedAchieveData& data, Callback callback) {
  engine::Ref<AchievementManager> self(this);
  // Copied because `data` may be an element of m_List, which a reload can clear before the answer
  // arrives.
  const std::string id = data.ACHIEVEMENT_ID;
  Services().ReportProgress(id, 100.0, [self, id, callback](bool /*accepted*/) {
    if (!self) return;
    // Marked done whatever the answer, so a refused report is not sent again this run.
    for (auto& entry : self->m_List) {
      if (entry.ACHIEVEMENT_ID != id) continue;
      entry.COMPLETE = true;
      entry.PROGRESS = 100;
    }
    if (callback) callback();
  });
}

void AchievementManager::ShowAchievementUI() {
  engine::Ref<AchievementManager> self(this);
  auto open = [self] {
    if (self) self->Services().ShowAchievementsUI();
  };
  if (Services().IsSignedIn()) {
    if (m_List.empty()) {
      LoadAchievements(open);
    } else {
      open();
    }
    return;
  }
  Services().Authenticate([self, open](bool ok) {
    if (!self || !ok) return;
    // A sign-in that succeeds here lifts an earlier refusal, so reports are sent again.
    self->m_IsCancelAuthenticate = false;
    self->LoadAchievements(open);
  });
}

void AchievementManager::ReportAll(const std::vector<kACHIEVEMENT>& keys) {
  for (const kACHIEVEMENT key : keys) ReportProgress(key);
}

}  // namespace Vantor
