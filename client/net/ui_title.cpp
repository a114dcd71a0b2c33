/*
 * Takes the player from client validation through sign-in to the lobby. The steps arrive as codes
 * in Notify: CheckValidClient starts validation, ValidClient signs in with the stored login type
 * or with Google, and SignInSuccess runs the start-up hooks in order and asks the store to
 * initialise. When the store is ready, OnPurchaseReady swaps the title for the lobby. The buttons
 * are hidden while validation or a sign-in is under way and return on failure or sign-out.
 */
#include "client/net/ui_title.h"

#include <string>
#include <vector>

#include "client/core/game_manager.h"
#include "client/core/initialization.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/active_user_tracker.h"
#include "client/net/firebase_manager.h"
#include "client/net/local_data_recovery.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UITitle, "UITitle")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
using Vantor::kLOGIN_TYPE;

namespace {

constexpr int kTEXT_QUIT = 40021;
constexpr int kTEXT_GUEST_WARNING = 40044;
constexpr int kTEXT_SIGN_IN_FAILURE = 40005;

Vantor::UIBasePopup* Popup() { return GameManager::Instance().GetObject<Vantor::UIBasePopup>(); }

}  // namespace

void UITitle::ShowAndValidate() {
  auto& game = GameManager::Instance();
  if (game.Push<UITitle>(Constants::kPREFAB_UI_TITLE) == nullptr) {
    engine::LogError("start-up: the title screen could not open");
    return;
  }
  game.Notify<UITitle>(UITitle::kNOTIFY::CheckValidClient);
}

void UITitle::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  ShowButtons(true);
  if (m_RootOfGoogle != nullptr) m_RootOfGoogle->SetActive(true);
  if (m_RootOfGameCenter != nullptr) m_RootOfGameCenter->SetActive(false);
  if (m_RootOfApple != nullptr) m_RootOfApple->SetActive(false);
  // The grid is laid out after the roots are switched, so it works from their final state.
  if (m_Grid != nullptr) m_Grid->Reposition();
  Vantor::SoundManager::Instance().PlayBGM(static_cast<Vantor::kSOUND_BGM>(0));
}

void UITitle::OnEscapeEvent() {
  Vantor::UIBasePopup* popup = Popup();
  // Without a popup there is nothing to confirm with, so the escape key does nothing rather than
  // quit unasked.
  if (popup == nullptr) return;
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [] { Vantor::QuitApp(); });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_QUIT, false);
}

void UITitle::Notify(const Vantor::NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  // A code that does not convert to this screen's own enum is left alone.
  if (!c) return;
  switch (*c) {
    case kNOTIFY::CheckValidClient: {
      ShowButtons(false);
      // The game's own backend could not open its data: that is said, and dealt with, first.
      engine::Ref<UITitle> self(this);
      // When the recovery takes over, validation stops here and begins again from the same code
      // once its callback runs. The Ref covers a title that has gone by then.
      if (Vantor::LocalDataRecovery::Offer([self] {
            if (self) self->Notify(kNOTIFY::CheckValidClient);
          }))
        return;
      if (auto& push = Vantor::GetTitleHooks().pushValidClient) {
        push();
      } else {
        engine::LogError("UITitle: no client validation to run; going on without it");
        OnValidClient();
      }
      return;
    }
    case kNOTIFY::ValidClient: OnValidClient(); return;
    case kNOTIFY::SignInSuccess: OnSignInSuccess(); return;
    case kNOTIFY::SignInFailure: {
      // The buttons come back before the popup is looked for, so the player can try again even if
      // no message can be shown.
      ShowButtons(true);
      if (Vantor::UIBasePopup* popup = Popup()) {
        popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
        popup->UpdateUI(kTEXT_SIGN_IN_FAILURE, false);
      }
      return;
    }
    case kNOTIFY::SignOut:
      // A title that was leaving for the lobby may do so again after the next sign-in.
      m_bLeaving = false;
      if (Vantor::ActiveUserTracker::HasInstance()) Vantor::ActiveUserTracker::Instance().DisposeObject();
      ShowButtons(true);
      return;
  }
}

void UITitle::OnValidClient() {
  // Any of these lookups may find nothing; the sign-in goes on regardless.
  if (engine::Scene* scene = engine::Scene::Current()) {
    if (engine::SceneObject* start = scene->FindWithTag(EnumName(Vantor::kTAG::Initialization))) {
      if (auto* init = start->GetComponent<Vantor::Initialization>()) init->ReadyToBundle();
    }
  }
  const kLOGIN_TYPE stored = DataManager::Instance().ConfigData().LOGIN_TYPE;
  if (stored != kLOGIN_TYPE::None) {
    SignIn(stored);
    return;
  }
  // OnBtnGoogle hides the row again through SignIn, so it is a failed attempt that leaves the
  // buttons on screen.
  ShowButtons(true);
  OnBtnGoogle();
}

void UITitle::OnBtnGuest() {
  Vantor::UIBasePopup* popup = Popup();
  if (popup == nullptr) return;
  // The popup can outlive the title, so its button holds a Ref and checks it before signing in.
  engine::Ref<UITitle> self(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    if (self) self->SignIn(kLOGIN_TYPE::Guest);
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_GUEST_WARNING, false);
}

void UITitle::SignIn(kLOGIN_TYPE type) {
  // Hidden before the request goes out, so no second sign-in can be started from the row, and a
  // failure reported at once still gets to show the buttons again.
  ShowButtons(false);
  Vantor::NetworkManager::Instance().SignIn(type);
}

void UITitle::ShowButtons(bool show) {
  if (m_RootOfButtons != nullptr) m_RootOfButtons->SetActive(show);
  if (show && m_Grid != nullptr) m_Grid->Reposition();
}

void UITitle::OnSignInSuccess() {
  auto& hooks = Vantor::GetTitleHooks();
  auto& dm = DataManager::Instance();
  engine::LogInfo("signed in as {} ({})", Vantor::FirebaseManager::Instance().GetUUID(),
                  EnumName(dm.ConfigData().LOGIN_TYPE));
  Vantor::FirebaseManager::Instance().SetPushable(dm.ConfigData().PUSH);
  if (hooks.initPushManager) hooks.initPushManager();
  // The consent flag goes out before initAds, so the ads start with it already set.
  if (dm.UserData().IS_DO_NOT_SELL && hooks.doNotSell) hooks.doNotSell();
  if (hooks.initAds) hooks.initAds();
  if (hooks.initStoryDirector) hooks.initStoryDirector();
  if (hooks.initEpisodes) hooks.initEpisodes();
  if (hooks.initAnalytics) hooks.initAnalytics(Vantor::FirebaseManager::Instance().GetUUID());

  if (hooks.initAchievements) {
    // The names come from the enum and the ids from the table's rows, each list in the order of
    // its own source.
    std::vector<std::string> names;
    for (const auto& e : engine::EnumInfo<Vantor::kACHIEVEMENT>().entries()) names.emplace_back(e.name);
    std::vector<Vantor::ACHIEVEMENT_DATA> table;
    dm.ParseToData(table, "Scripts/ACHIEVEMENT", ".json");
    std::vector<std::string> ids;
    ids.reserve(table.size());
    for (const auto& row : table) ids.push_back(row.AOS_ID);
    hooks.initAchievements(names, ids);
  }

  std::vector<std::string> products;
  for (const auto& shop : dm.GetShopDataList()) products.push_back(std::to_string(shop.AOS_ID));
  // Cleared before the store is asked, since ready may run at once; a flag left over from an
  // earlier sign-in would make OnPurchaseReady return without opening the lobby.
  m_bLeaving = false;
  engine::Ref<UITitle> self(this);
  auto ready = [self] {
    if (self) self->OnPurchaseReady();
  };
  if (hooks.initStore) {
    hooks.initStore(products, ready);
  } else {
    engine::LogError("UITitle: no store to initialise; the lobby opens without it");
    ready();
  }
  // The title may already have been popped by a ready that ran at once, so nothing from here on
  // touches its members.
  Vantor::ActiveUserTracker::Instance().Check();
}

void UITitle::OnPurchaseReady() {
  if (m_bLeaving) return;
  m_bLeaving = true;
  // The title goes before the lobby is pushed, so the lobby takes its place instead of lying over
  // it. The rest uses no member of this object.
  GameManager::Instance().Pop<UITitle>();
  if (auto& push = Vantor::GetTitleHooks().pushLobby) {
    push();
  } else {
    engine::LogError("UITitle: no lobby to open");
  }
}
