#pragma once
// FirebaseManager: the player's account at the identity service. It checks at start-up that the
// backend is reachable (starting the embedded one when no deployment is named), signs the player
// in as a guest or through a provider, links a guest account to a provider without changing its
// user id, and signs out. Every sign-in first reloads a stored account, so a returning player is
// signed in without seeing any provider dialog.
//
//   FirebaseManager::Instance().SignInWithGoogle([](kAUTH_STATE s) { NetworkManager::Instance().ReqGetAll(s); });

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/core/enum_names.h"
#include "client/core/multicast.h"
#include "client/core/singleton.h"
#include "client/net/auth_state.h"
#include "client/net/provider_token.h"
#include "platform/scene/task.h"
#include "platform/services/backend_connection.h"
#include "platform/services/identity_client.h"

namespace Vantor {

VT_ENUM(kLINK_STATE, Success, Failure, Cancel)

class FirebaseManager : public SingletonGameObject<FirebaseManager> {
 public:
  VT_MEMBER_ENUM(kINIT_STATE, None, Ing, Complete)
  using AuthCallback = std::function<void(kAUTH_STATE)>;
  using LinkCallback = std::function<void(kLINK_STATE)>;
  using BoolCallback = std::function<void(bool)>;
  using OnConnectHandler = std::function<void(bool)>;

  static constexpr float kGOOGLE_TOKEN_LIMIT = 10;

  // Where the backend is when none is configured yet; set by the program before start-up.
  static void SetBackendSettings(engine::BackendSettings settings);

  // Reaches the backend (starting the embedded one when needed) off the main thread; the callback
  // runs on the main thread, true once the identity service can be used.
  void CheckAndFixDependenciesAsync(BoolCallback callback);
  // Why the game's own backend did not start at the last check, when its data file was damaged or
  // could not be read (none otherwise): the title offers the way on instead of a retry that
  // cannot help.
  [[nodiscard]] const std::optional<engine::EmbeddedStartError>& LocalDataTrouble() const {
    return m_LocalDataTrouble;
  }
  // Checks again, the embedded backend recovering its data the way the player chose.
  void RecoverLocalData(engine::EmbeddedRecovery how, BoolCallback callback);
  using VtObject::Initialization;
  void Initialization() override;
  void SetPushable(bool push);
  [[nodiscard]] bool IsPushSubscribed() const { return m_bPush; }

  void SignInGuest(AuthCallback callback);
  void SignInWithGoogle(AuthCallback callback);
  void SignInWithFacebook(AuthCallback callback);
  void SignInWithTwitter(AuthCallback callback);
  // Game Center is not offered on this platform; it reports Cancel so the buttons come back.
  void SignInWithGameCenter(AuthCallback callback);
  void SignInWithApple(AuthCallback callback);
  // By type; None reports Cancel.
  void SignIn(kLOGIN_TYPE type, AuthCallback callback);

  void LinkWithGoogle(LinkCallback callback);
  void LinkWithFacebook(LinkCallback callback);
  void LinkWithTwitter(LinkCallback callback);
  void LinkAccount(kLOGIN_TYPE provider, const ProviderToken& credential, LinkCallback callback);

  void ReloadUser(BoolCallback callback);
  // Waits up to kGOOGLE_TOKEN_LIMIT seconds for the games services' id token, then delivers a
  // credential made from it, or none.
  engine::Task RequestLoginGoogle(std::function<void(std::optional<ProviderToken>)> callback);
  void SignOut();
  // Signs out of the games services (the Google token waiting for a sign-in is dropped).
  void SignOutGoogle() { m_GoogleToken.reset(); }

  [[nodiscard]] std::string GetUUID() const;
  [[nodiscard]] engine::IdentityClient* GetAuthInstance() const;
  // Empty for an outcome without error, else its message.
  static std::string GetErrorMessage(const engine::IdentityOutcome& outcome);
  // The stored sign-in names an account that is gone (deleted, disabled, signed out), as opposed
  // to one that could not be reached now.
  [[nodiscard]] static bool IsAccountGone(const engine::IdentityOutcome& outcome);

  static int AddOnConnect(OnConnectHandler handler) { return OnConnect().Add(std::move(handler)); }
  static void RemoveOnConnect(int id) { OnConnect().Remove(id); }
  // Busy while a sign-in, link or token refresh is under way (the wait indicator follows it).
  static Multicast<bool>& OnConnect();

  // The source of provider tokens; the desktop's test-account dialog unless another is set.
  void SetTokenSource(std::shared_ptr<ProviderTokenSource> source) { m_TokenSource = std::move(source); }
  [[nodiscard]] ProviderTokenSource& TokenSource();

  [[nodiscard]] kINIT_STATE InitState() const { return m_InitState; }

  void Update() override;
  void DisposeObject() override;
  void OnDestroy() override;

 private:
  struct CheckRun;
  static void RaiseConnect(bool busy) { OnConnect().Invoke(busy); }
  // Reload first; a held account reports Success at once, else `provider_sign_in` runs.
  void WithReload(AuthCallback callback, std::function<void(AuthCallback)> provider_sign_in);
  void ProviderSignIn(kLOGIN_TYPE provider, AuthCallback callback);
  void ProviderLink(kLOGIN_TYPE provider, LinkCallback callback);
  // The Google flow: the dialog, then the games services' token within the limit.
  void GoogleToken(std::function<void(bool authenticated, std::optional<ProviderToken>)> done);

  kINIT_STATE m_InitState = kINIT_STATE::None;
  BoolCallback m_ActionOfInitFirebase;
  engine::IdentityClient* m_FirebaseAuth = nullptr;
  bool m_bPush = false;
  std::shared_ptr<CheckRun> m_CheckRun;
  std::optional<engine::EmbeddedStartError> m_LocalDataTrouble;
  engine::EmbeddedRecovery m_Recovery = engine::EmbeddedRecovery::kNone;
  bool m_bRecovering = false;  // the wait indicator is up for a recovery
  std::shared_ptr<engine::BackendConnection> m_Backend;
  std::shared_ptr<ProviderTokenSource> m_TokenSource;
  // The id token the games services hold after their sign-in.
  std::optional<ProviderToken> m_GoogleToken;
  // Handlers of the messaging service's token and message events while subscribed.
  int m_PushHandlers = 0;
};

}  // namespace Vantor
