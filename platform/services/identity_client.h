#pragma once
// The identity client over the identity toolkit's REST protocol: anonymous sign-up, sign-in with
// a provider's token, linking a provider to the signed-in account, and token refresh. The ID token
// is refreshed before it expires. The user id and refresh token are kept in the preference store,
// whose file is then readable by its owner alone; tokens never reach the log.
// Main thread only; completions run on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/services/callable_client.h"

namespace engine {

class PreferenceStore;

struct IdentityEndpoints {
  std::string identity_url;  // .../identitytoolkit.googleapis.com/v1
  std::string token_url;     // .../securetoken.googleapis.com/v1
  std::string api_key;
};

struct IdentityOutcome {
  bool ok = false;
  std::string
      error;  // the protocol's code ("FEDERATED_USER_ID_ALREADY_LINKED", ...); "NETWORK" for no answer
  std::string message;  // the whole message as the service gave it
};

class IdentityClient {
 public:
  using Done = std::function<void(IdentityOutcome)>;
  using Clock = std::function<std::int64_t()>;  // epoch seconds
  static constexpr std::int64_t kRefreshMarginSeconds = 300;

  // `store` null: the shared preference store. A sign-in stored by an earlier run is restored.
  explicit IdentityClient(IdentityEndpoints endpoints, PreferenceStore* store = nullptr,
                          HttpClient* http = nullptr, Clock clock = {});

  [[nodiscard]] bool signedIn() const;
  [[nodiscard]] std::string uid() const;
  [[nodiscard]] std::string provider() const;  // "anonymous", "google.com", ...

  void SignUpAnonymously(Done done);
  // `token_field` is how the provider names its token in the sign-in ("id_token", "access_token",
  // "oauth_token"); `extra` adds further fields (a token secret).
  void SignInWithProvider(const std::string& provider, const std::string& token_field,
                          const std::string& token, Done done, const std::string& extra = {});
  // The same provider sign-in, linked to the signed-in account, which keeps its user id.
  void LinkProvider(const std::string& provider, const std::string& token_field, const std::string& token,
                    Done done, const std::string& extra = {});
  void Refresh(Done done);
  // Asks the service whether the stored account still holds (refreshing first when needed).
  void Reload(Done done);
  // The ID token, refreshed first when it is missing, about to expire, or `force` is set.
  void GetIdToken(bool force, std::function<void(std::optional<std::string>)> done);
  void SignOut();

  // For the callable client.
  CallableClient::TokenSource tokenSource();

  // Seconds until the held ID token expires (negative once passed, 0 without one).
  [[nodiscard]] std::int64_t idTokenSecondsLeft() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
