/*
 * Supplies the default hooks through which the case-file pages reach the achievement, script,
 * network and game managers, and lists those hooks for a visitor. Get returns one shared, mutable
 * set, so replacing a hook there changes it for later callers as well.
 */
#include "client/screens/casefile/casefile_services.h"

#include "client/bridges/achievement_manager.h"
#include "client/core/game_manager.h"
#include "client/net/network_manager.h"
#include "client/story/script_manager.h"

namespace Vantor {

CaseFileServices& CaseFileServices::Get() {
  // Built once, on the first call. The lambdas look their managers up when they are invoked, so
  // building the set touches none of them.
  static CaseFileServices services = [] {
    CaseFileServices s;
    s.reportAchievement = [](kACHIEVEMENT key) { AchievementManager::Instance().ReportProgress(key); };
    s.endingReplay = [](int index) { return ScriptManager::Instance().EndingReplay(index); };
    s.sharedReward = [](int type, int illust, int item, int qty, std::function<void()> done) {
      NetworkManager::Instance().ReqSharedReward(type, illust, item, qty, std::move(done));
    };
    s.endingRows = [] {
      // Existing may give null, in which case the page gets an empty list; the count hooks below
      // answer 0 and the name hook an empty string.
      const ScriptManager* d = ScriptManager::Existing();
      return d != nullptr ? d->EndingSeqList() : std::vector<ENDING_SEQ_DATA>{};
    };
    s.badEndingRows = [] {
      const ScriptManager* d = ScriptManager::Existing();
      return d != nullptr ? d->BadEndingList() : std::vector<BAD_ENDING_DATA>{};
    };
    s.completeEndingCount = [](int type) {
      const ScriptManager* d = ScriptManager::Existing();
      return d != nullptr ? d->GetCompleteEndingCount(type) : 0;
    };
    s.endingCount = [] {
      const ScriptManager* d = ScriptManager::Existing();
      return d != nullptr ? d->GetEndingCount() : 0;
    };
    s.endingName = [](int scene) {
      const ScriptManager* d = ScriptManager::Existing();
      return d != nullptr ? d->GetEndingName(scene) : std::string();
    };
    s.hideLobby = [] { GameManager::Instance().Hide("UILobby"); };
    return s;
  }();
  return services;
}

void ForEachHook(const CaseFileServices& h, const HookVisitor& visit) {
  // Adding or removing a hook changes the struct's size and stops the build here until the number
  // and the visits below are brought into line.
  static_assert(HookCount(sizeof(CaseFileServices)) == 9, "list every hook of CaseFileServices here");
  // The visitor learns whether the hook holds a function; the hook itself is not called.
  visit({"CaseFileServices.reportAchievement", bool(h.reportAchievement), true});
  visit({"CaseFileServices.endingReplay", bool(h.endingReplay), true});
  visit({"CaseFileServices.sharedReward", bool(h.sharedReward), true});
  visit({"CaseFileServices.endingRows", bool(h.endingRows), true});
  visit({"CaseFileServices.badEndingRows", bool(h.badEndingRows), true});
  visit({"CaseFileServices.completeEndingCount", bool(h.completeEndingCount), true});
  visit({"CaseFileServices.endingCount", bool(h.endingCount), true});
  visit({"CaseFileServices.endingName", bool(h.endingName), true});
  visit({"CaseFileServices.hideLobby", bool(h.hideLobby), true});
}

}  // namespace Vantor
