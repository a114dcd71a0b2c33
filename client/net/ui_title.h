#pragma once
// UITitle: the first screen the player acts on. It hands over to client validation, then signs
// in: by itself with the stored login type, else through a row of provider buttons (starting the
// Google sign-in at once). Once signed in it starts the game's managers and opens the lobby when
// the store reports ready.

#include "client/core/vt_object.h"
#include "client/data/game_enums.h"
#include "platform/ui/grid.h"

class UITitle : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, SignInSuccess, SignInFailure, SignOut, CheckValidClient, ValidClient)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_RootOfButtons", &UITitle::m_RootOfButtons);
    t.Field("m_Grid", &UITitle::m_Grid);
    t.Field("m_RootOfGoogle", &UITitle::m_RootOfGoogle);
    t.Field("m_RootOfGameCenter", &UITitle::m_RootOfGameCenter);
    t.Field("m_RootOfApple", &UITitle::m_RootOfApple);
    t.Handler("OnBtnGuest", &UITitle::OnBtnGuest);
    t.Handler("OnBtnGoogle", &UITitle::OnBtnGoogle);
    t.Handler("OnBtnGameCenter", &UITitle::OnBtnGameCenter);
    t.Handler("OnBtnFacebook", &UITitle::OnBtnFacebook);
    t.Handler("OnBtnTwitter", &UITitle::OnBtnTwitter);
    t.Handler("OnBtnApple", &UITitle::OnBtnApple);
  }

  // Start-up: pushes the title and has it begin client validation.
  static void ShowAndValidate();

  void Initialization() override;
  void OnEscapeEvent() override;
  void Notify(const Vantor::NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(Vantor::NotifyCode(code)); }

  void OnBtnGuest();
  void OnBtnGoogle() { SignIn(Vantor::kLOGIN_TYPE::Google); }
  void OnBtnGameCenter() { SignIn(Vantor::kLOGIN_TYPE::GameCenter); }
  void OnBtnFacebook() { SignIn(Vantor::kLOGIN_TYPE::Facebook); }
  void OnBtnTwitter() { SignIn(Vantor::kLOGIN_TYPE::Twitter); }
  void OnBtnApple() { SignIn(Vantor::kLOGIN_TYPE::Apple); }
  // The store has initialised: the lobby replaces the title.
  void OnPurchaseReady();

  [[nodiscard]] bool ButtonsShown() const { return m_RootOfButtons != nullptr && m_RootOfButtons->activeSelf(); }

 private:
  void SignIn(Vantor::kLOGIN_TYPE type);
  void ShowButtons(bool show);
  void OnValidClient();
  void OnSignInSuccess();

  engine::SceneObject* m_RootOfButtons = nullptr;
  engine::UIGrid* m_Grid = nullptr;
  engine::SceneObject* m_RootOfGoogle = nullptr;
  engine::SceneObject* m_RootOfGameCenter = nullptr;
  engine::SceneObject* m_RootOfApple = nullptr;
  // The store was asked once per sign-in; a second ready does not push the lobby twice.
  bool m_bLeaving = false;
};
