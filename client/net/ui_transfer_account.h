#pragma once
// UITransferAccount: links a guest account to a Google, Facebook or Twitter account so that it
// survives a change of device, and pays a one-time clover reward for it. The user id stays.

#include "client/core/vt_object.h"
#include "client/data/game_enums.h"
#include "client/net/firebase_manager.h"

class UITransferAccount : public Vantor::VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_AosButton", &UITransferAccount::m_AosButton);
    t.Field("m_IosButton", &UITransferAccount::m_IosButton);
    t.Handler("OnBtnGoogle", &UITransferAccount::OnBtnGoogle);
    t.Handler("OnBtnFacebook", &UITransferAccount::OnBtnFacebook);
    t.Handler("OnBtnTwitter", &UITransferAccount::OnBtnTwitter);
    t.Handler("OnBtnGameCenter", &UITransferAccount::OnBtnGameCenter);
    t.Handler("OnBtnClose", &UITransferAccount::OnBtnClose);
  }

  static constexpr int kTEXT_LINK_FAILURE = 40058;

  void Initialization() override;
  void OnEscapeEvent() override;
  void OnBtnClose() { OnEscapeEvent(); }
  void OnBtnGoogle();
  void OnBtnFacebook();
  void OnBtnTwitter();
  void OnBtnGameCenter() {}
  void LinkComplete(Vantor::kLINK_STATE state, Vantor::kLOGIN_TYPE type);

 private:
  Vantor::FirebaseManager::LinkCallback Handler(Vantor::kLOGIN_TYPE type);

  engine::SceneObject* m_AosButton = nullptr;
  engine::SceneObject* m_IosButton = nullptr;
};
