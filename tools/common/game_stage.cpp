/*
 * Sets up the scene, managers and toast pool that game screens need, in one call on an app.
 * Composition runs first, then the camera and the UI root are created, and after that the managers
 * are given their settings, texts and pool.
 */
#include "tools/common/game_stage.h"

#include "client/app/composition.h"
#include "client/core/game_manager.h"
#include "client/core/initialization.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "platform/app/app.h"
#include "platform/ui/camera.h"
#include "tools/common/folder_bundles.h"

namespace vt_tools {

void SetUpGameStage(engine::App& app) {
  using namespace Vantor;
  veridane::ComposeGame();
  auto* camera = app.scene().CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::UICamera>();
  auto* root = app.scene().CreateObject("UI Root");
  // The tag put on the object here and the one handed to GameManager below must stay the same
  // text.
  root->SetTag("UIRoot");
  GameManager::Instance().SetUIRootTag("UIRoot");
  GameManager::Instance().SetGameScreenSize({720, 1280});
  ResourceManager::Instance().Initialization(FolderBundles::kPrefix, true);
  TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json");
  PoolManager::Instance().Create<UIToast>(Initialization::kTOAST, 1);
}

}  // namespace vt_tools
