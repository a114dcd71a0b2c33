/*
 * Joins the request channel's hooks to FirebaseManager and the title screen, and registers the
 * startup step that does so. That step initializes FirebaseManager before it fills the hooks,
 * while the dependency check is handed over earlier, when this unit's globals are initialized.
 * QuitApp is a way out that TitleHooks can override.
 */
#include "client/net/identity_wiring.h"

#include "client/core/game_manager.h"
#include "client/core/startup_steps.h"
#include "client/data/constants.h"
#include "client/net/firebase_manager.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "client/net/ui_title.h"
#include "platform/app/app.h"

namespace Vantor {

TitleHooks& GetTitleHooks() {
  static TitleHooks hooks;
  return hooks;
}

void QuitApp() {
  if (auto& quit = GetTitleHooks().quitApp) {
    quit();
  } else if (engine::App* app = engine::App::Current()) {
    app->Quit();
  }
}

void WireIdentity() {
  NetworkHooks& hooks = NetworkManager::Instance().Hooks();
  hooks.providerSignIn = [](kLOGIN_TYPE type, std::function<void(kAUTH_STATE)> done) {
    FirebaseManager::Instance().SignIn(type, std::move(done));
  };
  hooks.pushTitle = [] { GameManager::Instance().Push<UITitle>(Constants::kPREFAB_UI_TITLE); };
  // The social layer signs out of its own SDKs; the games services are ours.
  if (!hooks.providerSignOut) {
    // A sign-out hook that is already bound stays in place, whereas the two above are overwritten
    // on each call.
    hooks.providerSignOut = [](kLOGIN_TYPE type) {
      if (type == kLOGIN_TYPE::Google && FirebaseManager::HasInstance()) FirebaseManager::Instance().SignOutGoogle();
    };
  }
}

namespace {

// The comma expression calls SetDependencyCheck for its side effect and then yields true, which
// lets a namespace-level initializer make the call.
[[maybe_unused]] const bool kDependencyCheck = (StartupSteps::SetDependencyCheck([](std::function<void(bool)> done) {
  FirebaseManager::Instance().CheckAndFixDependenciesAsync(std::move(done));
}),
                                                true);

}  // namespace

}  // namespace Vantor

VT_STARTUP_STEP(Vantor::kSTARTUP::ServicesInit, "FirebaseManager", [] {
  Vantor::FirebaseManager::Instance().Initialization();
  Vantor::WireIdentity();
})
