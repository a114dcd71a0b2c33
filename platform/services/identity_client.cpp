/*
 * Signs a player in over REST, keeps the tokens and hands out an ID token with time left on it.
 * The public methods work on a shared State: sign-up, provider sign-in and refresh post a request,
 * FromResponse sorts the answer, and Keep puts a success into memory and the preference store.
 * GetIdToken answers from memory or queues the caller behind a single refresh; linking, Reload and
 * the token source go through it. Callbacks hold State, so a request can finish after the client
 * is gone.
 */
#include "platform/services/identity_client.h"

#include <chrono>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/services/jwt.h"
#include "platform/storage/preferences.h"

namespace engine {
namespace {

constexpr const char* kUidKey = "IdentityUid";
constexpr const char* kRefreshKey = "IdentityRefreshToken";
constexpr const char* kProviderKey = "IdentityProvider";

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Checks transport, JSON, error object and HTTP status in that order, so the service's own code
// wins over a bare HTTP status. `body` is filled for the caller to read on success.
IdentityOutcome FromResponse(const HttpResponse& r, nlohmann::json& body) {
  if (!r.transport_ok) return {false, "NETWORK", r.error};
  body = nlohmann::json::parse(r.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return {false, "INTERNAL", "the answer is not JSON"};
  if (body.contains("error")) {
    const auto& e = body["error"];
    const std::string message = e.is_object() ? e.value("message", "") : "";
    // The code is the part before " : ", so "USER_DISABLED : some text" gives "USER_DISABLED",
    // which callers can compare. Without a separator find returns npos and the whole message is
    // the code.
    return {false, message.substr(0, message.find(" : ")), message};
  }
  if (r.status != 200) return {false, "HTTP_" + std::to_string(r.status), {}};
  return {true, {}, {}};
}

}  // namespace

// The callbacks call shared_from_this, so a State must be owned by a shared_ptr before any of its
// request methods run.
struct IdentityClient::State : std::enable_shared_from_this<IdentityClient::State> {
  IdentityEndpoints endpoints;
  PreferenceStore* store = nullptr;
  HttpClient* http = nullptr;
  Clock clock;
  std::string uid, provider, refresh_token, id_token;
  // Epoch seconds from the token's "exp" claim. 0 means unknown and makes the next GetIdToken
  // refresh.
  std::int64_t id_expires = 0;
  // True from the moment GetIdToken starts a refresh until its answer arrives.
  bool refreshing = false;
  std::vector<std::function<void(std::optional<std::string>)>> waiting;

  // An empty `new_refresh` keeps the refresh token already held, as a refresh answer may come
  // without one. The other three values are taken as given.
  void Keep(const std::string& new_uid, const std::string& new_provider, const std::string& new_refresh,
            const std::string& new_id) {
    uid = new_uid;
    provider = new_provider;
    if (!new_refresh.empty()) refresh_token = new_refresh;
    id_token = new_id;
    // The claims are read without checking the signature, and nothing but the expiry time is taken
    // from them.
    const auto claims = jwt::ReadClaims(id_token);
    id_expires = claims && claims->contains("exp") && claims->at("exp").is_number_integer()
                     ? claims->at("exp").get<std::int64_t>()
                     : 0;
    // Each write reaches the disk; a refresh usually changes nothing that is stored.
    for (const auto& [key, value] :
         {std::pair{kUidKey, &uid}, {kProviderKey, &provider}, {kRefreshKey, &refresh_token}}) {
      if (store->GetString(key) != *value) store->SetString(key, *value);
    }
    // The refresh token signs the player in: the file is for its owner alone.
    std::error_code ec;
    // With `replace` the mode becomes exactly 0600, dropping whatever group and others had. A
    // failure is only logged; the sign-in stands.
    std::filesystem::permissions(store->file(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    if (ec) LogWarning("cannot narrow the permissions of {}: {}", store->file().string(), ec.message());
  }

  // Forgets the account in memory and in the store alike; otherwise the next run would restore it.
  void Clear() {
    uid.clear();
    provider.clear();
    refresh_token.clear();
    id_token.clear();
    id_expires = 0;
    store->DeleteKey(kUidKey);
    store->DeleteKey(kProviderKey);
    store->DeleteKey(kRefreshKey);
  }

  void PostJson(const std::string& url, const nlohmann::json& body, std::function<void(HttpResponse)> done) {
    HttpRequest r;
    r.method = "POST";
    r.url = url + "?key=" + HttpClient::Escape(endpoints.api_key);
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = body.dump();
    http->Send(std::move(r), std::move(done));
  }

  void FederatedSignIn(const std::string& provider_id, const std::string& field, const std::string& token,
                       const std::string& extra, bool link, Done done) {
    // The provider's fields travel as a form-encoded string inside the JSON body: field "id_token"
    // with token "abc" for "google.com" gives "id_token=abc&providerId=google.com". Token and
    // provider id are escaped here, but `extra` is appended as it stands, so its caller must
    // escape it.
    std::string post_body =
        field + "=" + HttpClient::Escape(token) + "&providerId=" + HttpClient::Escape(provider_id);
    if (!extra.empty()) post_body += "&" + extra;
    nlohmann::json body = {{"postBody", post_body},
                           {"requestUri", "http://localhost"},
                           {"returnSecureToken", true},
                           {"returnIdpCredential", true}};
    // Takes an optional token so that both paths can share it: linking passes the account's ID
    // token, a plain sign-in passes none. It is mutable because it adds to its own copy of the
    // body and moves `done` on.
    auto send = [self = shared_from_this(), body, link,
                 done = std::move(done)](std::optional<std::string> id) mutable {
      if (link) {
        if (!id) {
          done({false, "NOT_SIGNED_IN", "linking needs a signed-in account"});
          return;
        }
        // This token names the account the provider is attached to; without it the request would
        // be an ordinary sign-in.
        body["idToken"] = *id;
      }
      self->PostJson(self->endpoints.identity_url + "/accounts:signInWithIdp", body,
                     [self, done = std::move(done)](HttpResponse r) {
                       nlohmann::json j;
                       auto outcome = FromResponse(r, j);
                       if (outcome.ok) {
                         self->Keep(j.value("localId", ""), j.value("providerId", ""),
                                    j.value("refreshToken", ""), j.value("idToken", ""));
                       } else {
                         LogWarning("provider sign-in failed: {}", outcome.error);
                       }
                       done(std::move(outcome));
                     });
    };
    // Linking may have to wait for a token refresh before its request goes out, while a plain
    // sign-in posts at once.
    if (link) {
      GetIdToken(false, std::move(send));
    } else {
      send(std::nullopt);
    }
  }

  // Trades the refresh token for a new ID token. With no refresh token it reports NOT_SIGNED_IN
  // before returning, without a request.
  void RunRefresh(Done done) {
    if (refresh_token.empty()) {
      done({false, "NOT_SIGNED_IN", "no stored sign-in"});
      return;
    }
    HttpRequest r;
    r.method = "POST";
    r.url = endpoints.token_url + "/token?key=" + HttpClient::Escape(endpoints.api_key);
    // The token endpoint takes a form and not JSON, so PostJson cannot be used here.
    r.form = {{"grant_type", "refresh_token"}, {"refresh_token", refresh_token}};
    http->Send(std::move(r), [self = shared_from_this(), done = std::move(done)](HttpResponse response) {
      nlohmann::json j;
      auto outcome = FromResponse(response, j);
      if (outcome.ok) {
        // An answer without "user_id" leaves the uid as it was, and the provider is carried over
        // from the current state.
        self->Keep(j.value("user_id", self->uid), self->provider, j.value("refresh_token", ""),
                   j.value("id_token", ""));
      } else {
        LogWarning("token refresh failed: {}", outcome.error);
        // A refresh token the service no longer knows cannot sign in again.
        if (outcome.error == "INVALID_REFRESH_TOKEN" || outcome.error == "USER_NOT_FOUND" ||
            outcome.error == "USER_DISABLED" || outcome.error == "TOKEN_EXPIRED") {
          // Other failures, such as NETWORK or HTTP_503, leave the stored sign-in in place so that
          // a later refresh can still succeed.
          self->Clear();
        }
      }
      // Runs after Keep or Clear, so the callback already sees the new state.
      done(std::move(outcome));
    });
  }

  // Calls `done` before returning when nobody is signed in or the held token will do; otherwise
  // `done` waits for a refresh.
  void GetIdToken(bool force, std::function<void(std::optional<std::string>)> done) {
    if (uid.empty()) {
      done(std::nullopt);
      return;
    }
    // With an expiry of 1000 and the margin of 300, the held token is served up to clock 699; at
    // 700 the sum is no longer below 1000 and a refresh starts.
    if (!force && !id_token.empty() && clock() + kRefreshMarginSeconds < id_expires) {
      done(id_token);
      return;
    }
    waiting.push_back(std::move(done));
    // Later callers just join the queue, so a burst of calls costs one request. A forced caller
    // that arrives now gets the result of the refresh under way.
    if (refreshing) return;
    refreshing = true;
    RunRefresh([self = shared_from_this()](const IdentityOutcome& outcome) {
      self->refreshing = false;
      // The flag is lowered and the queue emptied before any waiter runs, because a waiter may
      // call GetIdToken again; adding to the vector being walked would invalidate the loop.
      auto waiters = std::move(self->waiting);
      self->waiting.clear();
      for (auto& w : waiters) w(outcome.ok ? std::optional<std::string>(self->id_token) : std::nullopt);
    });
  }
};

IdentityClient::IdentityClient(IdentityEndpoints endpoints, PreferenceStore* store, HttpClient* http,
                               Clock clock)
    : state_(std::make_shared<State>()) {
  auto& s = *state_;
  s.endpoints = std::move(endpoints);
  while (!s.endpoints.identity_url.empty() && s.endpoints.identity_url.back() == '/')
    s.endpoints.identity_url.pop_back();
  while (!s.endpoints.token_url.empty() && s.endpoints.token_url.back() == '/')
    s.endpoints.token_url.pop_back();
  s.store = store != nullptr ? store : &PreferenceStore::Shared();
  s.http = http != nullptr ? http : &HttpClient::Shared();
  s.clock = clock ? std::move(clock) : Clock(SystemSeconds);
  // The ID token is not stored, so the first GetIdToken after a restored sign-in refreshes.
  s.uid = s.store->GetString(kUidKey);
  s.provider = s.store->GetString(kProviderKey);
  s.refresh_token = s.store->GetString(kRefreshKey);
  // Without a refresh token no ID token can be had, so a uid stored alone counts as signed out.
  if (s.refresh_token.empty()) s.uid.clear();
}

bool IdentityClient::signedIn() const { return !state_->uid.empty(); }
std::string IdentityClient::uid() const { return state_->uid; }
std::string IdentityClient::provider() const { return state_->provider; }

// A held token whose expiry could not be read counts as expiring at 0, which gives a large
// negative number.
std::int64_t IdentityClient::idTokenSecondsLeft() const {
  return state_->id_token.empty() ? 0 : state_->id_expires - state_->clock();
}

void IdentityClient::SignUpAnonymously(Done done) {
  state_->PostJson(state_->endpoints.identity_url + "/accounts:signUp", {{"returnSecureToken", true}},
                   [self = state_, done = std::move(done)](HttpResponse r) {
                     nlohmann::json j;
                     auto outcome = FromResponse(r, j);
                     if (outcome.ok) {
                       self->Keep(j.value("localId", ""), "anonymous", j.value("refreshToken", ""),
                                  j.value("idToken", ""));
                     } else {
                       LogWarning("anonymous sign-up failed: {}", outcome.error);
                     }
                     done(std::move(outcome));
                   });
}

void IdentityClient::SignInWithProvider(const std::string& provider, const std::string& token_field,
                                        const std::string& token, Done done, const std::string& extra) {
  state_->FederatedSignIn(provider, token_field, token, extra, false, std::move(done));
}

void IdentityClient::LinkProvider(const std::string& provider, const std::string& token_field,
                                  const std::string& token, Done done, const std::string& extra) {
  state_->FederatedSignIn(provider, token_field, token, extra, true, std::move(done));
}

void IdentityClient::Refresh(Done done) { state_->RunRefresh(std::move(done)); }

void IdentityClient::Reload(Done done) {
  state_->GetIdToken(false,
                     [self = state_, done = std::move(done)](std::optional<std::string> token) mutable {
                       if (!token) {
                         // An empty uid means that nobody was signed in or that the failed refresh
                         // cleared the account. Any other refresh failure is reported as NETWORK,
                         // whatever its own code was.
                         done({false, self->uid.empty() ? "NOT_SIGNED_IN" : "NETWORK", {}});
                         return;
                       }
                       self->PostJson(self->endpoints.identity_url + "/accounts:lookup",
                                      {{"idToken", *token}}, [self, done = std::move(done)](HttpResponse r) {
                                        nlohmann::json j;
                                        auto outcome = FromResponse(r, j);
                                        // Just this code drops the sign-in here; after any other
                                        // failure the account stays.
                                        if (!outcome.ok && outcome.error == "USER_NOT_FOUND") self->Clear();
                                        done(std::move(outcome));
                                      });
                     });
}

void IdentityClient::GetIdToken(bool force, std::function<void(std::optional<std::string>)> done) {
  state_->GetIdToken(force, std::move(done));
}

void IdentityClient::SignOut() { state_->Clear(); }

CallableClient::TokenSource IdentityClient::tokenSource() {
  // The callable client keeps the source in its own shared state, so a strong pointer would keep
  // this State alive with it. Once State is gone the source answers with no token.
  std::weak_ptr<State> weak = state_;
  return [weak](bool force, std::function<void(std::optional<std::string>)> done) {
    if (auto s = weak.lock()) {
      s->GetIdToken(force, std::move(done));
    } else {
      done(std::nullopt);
    }
  };
}

}  // namespace engine
