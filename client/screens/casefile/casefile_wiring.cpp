/*
 * Fills the hub's hooks with lambdas that open, update and notify the case-file screens, so that
 * callers holding the hooks need not know the screen types. Nothing opens while binding; the
 * managers are looked up when a hook is called.
 */
#include "client/screens/casefile/casefile_wiring.h"

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/screens/casefile/illust_share_manager.h"
#include "client/screens/casefile/ui_case_file.h"
#include "client/screens/casefile/ui_case_file_illust.h"
#include "client/screens/casefile/ui_evidence.h"
#include "client/screens/casefile/ui_investigation_report.h"
#include "platform/log/log.h"

namespace Vantor {

void BindCaseFileScreens(HubHooks& hooks, IllustHooks& illust) {
  hooks.pushEvidence = [](engine::Transform* parent) {
    // The empty function just fills the argument that comes before the parent.
    if (GameManager::Instance().Push<UIEvidence>(Constants::kPREFAB_UI_EVIDENCE, std::function<void()>{},
                                                 parent) == nullptr) {
      engine::LogError("the evidence board could not open");
    }
  };
  hooks.pushInvestigation = [] {
    GameManager::Instance().Push<UIInvestigationReport>(Constants::kPREFAB_UI_INVESTIGATION);
  };
  hooks.pushCaseFile = [] { GameManager::Instance().Push<UICaseFile>(Constants::kPREFAB_UI_CASE_FILE); };
  illust.pushIllust = [](const BASE_DIRECTION_SEQ_DATA& row) {
    // The row is handed over after the push, and skipped when no screen came back.
    if (auto* screen = GameManager::Instance().Push<UICaseFileIllust>(Constants::kPREFAB_UI_CASE_FILE_ILLUST))
      screen->UpdateUI(row);
  };
  illust.isShareable = [](const BASE_DIRECTION_SEQ_DATA& row) {
    return IllustShareManager::Instance().IsShareable(row);
  };
  illust.share = [](IllustHooks::kSHARE kind, const BASE_DIRECTION_SEQ_DATA& row,
                    std::function<void()> done) {
    // Converts by number, so kSHARE and kTYPE must list the services in the same order.
    IllustShareManager::Instance().Share(static_cast<IllustShareManager::kTYPE>(static_cast<int>(kind)), row,
                                         std::move(done));
  };
  hooks.notifyEvidence = [](std::string_view code) {
    // A code that names no kNOTIFY value is dropped without a notification.
    if (const auto c = EnumFromName<UIEvidence::kNOTIFY>(code))
      GameManager::Instance().Notify<UIEvidence>(*c);
  };
}

}  // namespace Vantor
