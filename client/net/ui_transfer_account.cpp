/*
 * Links the player's account to another provider and asks for the reward once that has worked.
 * Each button starts a link with a callback from Handler, which remembers the provider and brings
 * the outcome to LinkComplete. Success requests the reward and stores the provider for automatic
 * login; failure and cancel leave the screen open.
 */
#include "client/net/ui_transfer_account.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UITransferAccount, "UITransferAccount")

using Vantor::FirebaseManager;
using Vantor::GameManager;
using Vantor::kLINK_STATE;
using Vantor::kLOGIN_TYPE;

void UITransferAccount::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  if (m_AosButton != nullptr) m_AosButton->SetActive(true);
  if (m_IosButton != nullptr) m_IosButton->SetActive(false);
}

void UITransferAccount::OnEscapeEvent() { GameManager::Instance().Pop<UITransferAccount>(); }

Vantor::FirebaseManager::LinkCallback UITransferAccount::Handler(kLOGIN_TYPE type) {
  // The link can finish after the screen has closed; the Ref then turns the callback into a no-op.
  engine::Ref<UITransferAccount> self(this);
  return [self, type](kLINK_STATE state) {
    if (self) self->LinkComplete(state, type);
  };
}

void UITransferAccount::OnBtnGoogle() { FirebaseManager::Instance().LinkWithGoogle(Handler(kLOGIN_TYPE::Google)); }
void UITransferAccount::OnBtnFacebook() {
  FirebaseManager::Instance().LinkWithFacebook(Handler(kLOGIN_TYPE::Facebook));
}
void UITransferAccount::OnBtnTwitter() { FirebaseManager::Instance().LinkWithTwitter(Handler(kLOGIN_TYPE::Twitter)); }

// A failure is shown as a toast, or logged when none is free, and a cancel passes silently because
// the player chose it.
void UITransferAccount::LinkComplete(kLINK_STATE state, kLOGIN_TYPE type) {
  switch (state) {
    case kLINK_STATE::Failure:
      if (auto* toast = Vantor::PoolManager::Instance().Pop<Vantor::UIToast>()) {
        toast->Show(kTEXT_LINK_FAILURE, 0, true);
      } else {
        engine::LogWarning("UITransferAccount: the link failed and no toast is free");
      }
      return;
    case kLINK_STATE::Cancel: return;
    case kLINK_STATE::Success: break;
  }
  auto& dm = Vantor::DataManager::Instance();
  const int reward = dm.GetValue(Vantor::Constants::kIVALUE_CONNECT_ACCOUNT_REWARD);
  // The screen closes when the reward request calls back, not here. The callback captures nothing
  // and finds the screen by type, so it does not depend on this object still being there.
  Vantor::NetworkManager::Instance().ReqLinkReward(Vantor::Constants::kITEM_CLOVER, reward, [] {
    if (auto& close = Vantor::NetworkManager::Instance().Hooks().closeSettings) close();
    GameManager::Instance().Pop<UITransferAccount>();
  });
  // Set without waiting for the reward, since the link itself has already succeeded.
  dm.SetAutoLogin(type);
}
