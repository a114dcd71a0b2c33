/*
 * Runs the start-up check of the backend and the sign-in, link and sign-out flows of the player's
 * account. A check has two halves: a worker opens the backend and fills a CheckRun, then Update
 * takes the result on the main thread, publishes the identity client and answers the waiting
 * callback one frame later. Sign-ins pass through WithReload, which tries the stored account first
 * and only then runs the guest or provider step; links skip that reload and need somebody signed
 * in. Requests that sign in or link raise the busy event before they start and lower it in their
 * answer, ahead of the caller's callback.
 */
#include "client/net/firebase_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <string_view>
#include <future>

#include "client/net/backend_connection.h"
#include "client/net/test_account_dialog.h"
#include "platform/app/frame_demand.h"
#include "platform/app/start_work.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/storage/folders.h"

namespace Vantor {
namespace {

// Returns a clock in milliseconds: the wall time when it was made plus the larger of the real and
// the game time passed since. If 60 s of real time and 90 s of game time have gone by, it reads
// wall + 90000.
std::function<std::int64_t()> GameClock() {
  using namespace std::chrono;
  // The system clock is read only here; elapsed time comes from the steady clock, so a later
  // change to the computer's clock does not move the result.
  const auto wall = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const auto started = steady_clock::now();
  const double game = engine::Time::timeFromAnyThread();
  return [wall, started, game] {
    const auto real = duration_cast<milliseconds>(steady_clock::now() - started).count();
    const auto played = static_cast<std::int64_t>((engine::Time::timeFromAnyThread() - game) * 1000.0);
    return wall + std::max<std::int64_t>(real, played);
  };
}

// A function-local static is built on first use, so the settings can be stored before any check
// has run.
engine::BackendSettings& Settings() {
  static engine::BackendSettings settings;
  return settings;
}

}  // namespace

// Types without an entry, such as Guest and GameCenter, give an empty id.
std::string ProviderId(kLOGIN_TYPE provider) {
  switch (provider) {
    case kLOGIN_TYPE::Google: return "google.com";
    case kLOGIN_TYPE::Facebook: return "facebook.com";
    case kLOGIN_TYPE::Twitter: return "twitter.com";
    case kLOGIN_TYPE::Apple: return "apple.com";
    default: return {};
  }
}

// The backend check runs on a worker (platform/app/start_work.h); the main thread polls `finished`.
struct FirebaseManager::CheckRun {
  // Guards the plain fields below: the worker writes them before setting this, and the main thread
  // reads them only after seeing it true.
  std::atomic<bool> finished{false};
  bool ok = false;
  std::string error;
  engine::EmbeddedStartError failure;
  // The recovery this run was started with, kept because m_Recovery is already cleared by the time
  // the answer is taken.
  engine::EmbeddedRecovery recovery = engine::EmbeddedRecovery::kNone;
  // Stays null when the backend did not open.
  std::shared_ptr<engine::BackendConnection> backend;
  // Must remain the last member: members are destroyed in reverse order, so this wait ends before
  // the fields the worker writes through a raw pointer go away.
  std::future<void> worker;  // waits in its destructor
};

// Takes effect at the next check that starts a worker; one already running works on its own copy.
void FirebaseManager::SetBackendSettings(engine::BackendSettings settings) { Settings() = std::move(settings); }

Multicast<bool>& FirebaseManager::OnConnect() {
  static Multicast<bool> event;
  return event;
}

// Answers inside the call when the check is already complete, otherwise from Update on a later
// frame. Only one callback is held, so a second call made while a check runs replaces the first
// callback, which is then not called.
void FirebaseManager::CheckAndFixDependenciesAsync(BoolCallback callback) {
  if (m_InitState == kINIT_STATE::Complete) {
    if (callback) callback(true);
    return;
  }
  m_ActionOfInitFirebase = std::move(callback);
  if (m_CheckRun) return;  // a check is under way; it answers the newest callback
  // With the connection already configured no worker is needed. The state goes straight to Ing,
  // and the requested frame lets Update answer.
  if (BackendConnection::Instance().IsConfigured()) {
    m_FirebaseAuth = BackendConnection::Instance().Identity();
    m_InitState = kINIT_STATE::Ing;
    engine::FrameDemand::NextFrame();
    return;
  }
  auto run = std::make_shared<CheckRun>();
  engine::BackendSettings settings = Settings();
  // Taking the choice out of m_Recovery makes it count for one check only; a later plain check
  // does not recover again.
  settings.recovery = std::exchange(m_Recovery, engine::EmbeddedRecovery::kNone);
  run->recovery = settings.recovery;
  // An empty URL means the embedded backend. Only values left unset are filled in, and only in
  // this local copy, so the stored settings stay as the program gave them.
  if (settings.backend_url.empty()) {
    if (settings.data_dir.empty()) settings.data_dir = engine::Folders::persistentData() / "backend";
    // The embedded backend keeps the game's time: the wall clock, or game time where the game runs
    // ahead of it (a player script's frame time), so what the game counts as due the backend does.
    if (!settings.embedded_clock) settings.embedded_clock = GameClock();
    // The build packs the content it serves beside the built-in copy.
    if (settings.content_dir.empty()) {
      // With an error code the directory test does not throw; a missing or unreadable folder just
      // leaves content_dir empty.
      std::error_code ec;
      const auto beside = engine::Folders::builtinFiles().parent_path() / "content";
      if (std::filesystem::is_directory(beside / "AOS", ec)) settings.content_dir = beside;
    }
  }
  // The worker gets a raw pointer on purpose. A shared one would let the worker hold the last
  // reference to its own CheckRun, whose destructor waits for that same worker.
  run->worker = engine::StartWork([raw = run.get(), settings] {
    auto backend = std::make_shared<engine::BackendConnection>();
    std::string error;
    raw->ok = backend->Open(settings, error);
    raw->error = error;
    raw->failure = backend->failure();
    if (raw->ok) raw->backend = std::move(backend);
    // Comes after every field is written and before the signal; a frame woken earlier could find
    // the flag still false and go back to sleep.
    raw->finished.store(true, std::memory_order_release);
    // The frame loop may be asleep with nothing else to do: the next frame takes the answer.
    engine::FrameDemand::Signal();
  });
  m_CheckRun = std::move(run);
}

// Stores the choice for the next check to take. The busy event is raised only on the first call,
// so repeated calls still match the single lowering in Update.
void FirebaseManager::RecoverLocalData(engine::EmbeddedRecovery how, BoolCallback callback) {
  m_Recovery = how;
  if (!m_bRecovering) {
    m_bRecovering = true;
    RaiseConnect(true);
  }
  CheckAndFixDependenciesAsync(std::move(callback));
}

void FirebaseManager::Update() {
  // The dependency check runs on a worker that raises a flag and wakes the frame loop, so frames
  // wait for it rather than look every frame; a finished check answers on the next frame.
  if (m_CheckRun && m_CheckRun->finished.load(std::memory_order_acquire)) {
    // Moving the run out empties m_CheckRun before any callback runs, so a callback that asks for
    // a new check really starts one.
    auto run = std::move(m_CheckRun);
    // The flag is set before the worker's function returns. Waiting lets it finish, including
    // letting go of a backend that failed to open, before a callback can start another check.
    run->worker.wait();
    m_LocalDataTrouble.reset();
    if (std::exchange(m_bRecovering, false)) RaiseConnect(false);
    if (!run->ok) {
      engine::LogError("Could not resolve all Firebase dependencies: {}", run->error);
      // A failure of kind kOther is only logged and leaves LocalDataTrouble empty.
      if (run->failure.kind != engine::EmbeddedStartError::Kind::kOther) m_LocalDataTrouble = run->failure;
      // The member is cleared before the call because the callback may store a new one by asking
      // for another check. The init state is left alone, so that new check is not skipped.
      if (auto cb = std::exchange(m_ActionOfInitFirebase, nullptr)) cb(false);
      return;
    }
    // The member keeps the opened connection alive after the run is gone. The shared connection
    // gets its endpoints first and is then asked for the identity client.
    m_Backend = run->backend;
    BackendConnection::Instance().Configure(m_Backend->endpoints());
    m_FirebaseAuth = BackendConnection::Instance().Identity();
    // The stored sign-in belongs to the data set aside; it can never sign in again.
    if (run->recovery == engine::EmbeddedRecovery::kStartOver && m_FirebaseAuth != nullptr)
      m_FirebaseAuth->SignOut();
    m_InitState = kINIT_STATE::Ing;
    engine::FrameDemand::NextFrame();
    return;  // the callback goes on the next frame
  }
  if (m_InitState == kINIT_STATE::Ing) {
    // Set before the callback, so a check requested from inside it is answered with true at once.
    m_InitState = kINIT_STATE::Complete;
    if (auto cb = std::exchange(m_ActionOfInitFirebase, nullptr)) cb(true);
  }
}

void FirebaseManager::Initialization() {
  // The games services sign in through the token source; nothing else is set up on the desktop.
  if (!m_TokenSource) m_TokenSource = std::make_shared<TestAccountTokenSource>();
}

// Creates the default source on demand, so it also works before Initialization. The reference is
// good only until SetTokenSource replaces the source.
ProviderTokenSource& FirebaseManager::TokenSource() {
  if (!m_TokenSource) m_TokenSource = std::make_shared<TestAccountTokenSource>();
  return *m_TokenSource;
}

void FirebaseManager::SetPushable(bool push) {
  if (push == m_bPush) return;
  m_bPush = push;
  // Tokens and messages are not used by the client; the handlers are counted, not acted on.
  m_PushHandlers = push ? 2 : 0;
}

// Falls back to the shared connection until Update has stored a client. The result can be null, so
// callers test it.
engine::IdentityClient* FirebaseManager::GetAuthInstance() const {
  return m_FirebaseAuth != nullptr ? m_FirebaseAuth : BackendConnection::Instance().Identity();
}

// Gives an empty string when there is no client or nobody is signed in.
std::string FirebaseManager::GetUUID() const {
  engine::IdentityClient* auth = GetAuthInstance();
  return auth != nullptr && auth->signedIn() ? auth->uid() : std::string();
}

// Prefers the readable message and falls back to the error code, so a failure with no message and
// the code USER_DISABLED yields "USER_DISABLED".
std::string FirebaseManager::GetErrorMessage(const engine::IdentityOutcome& outcome) {
  if (outcome.ok) return {};
  return outcome.message.empty() ? outcome.error : outcome.message;
}

void FirebaseManager::ReloadUser(BoolCallback callback) {
  engine::IdentityClient* auth = GetAuthInstance();
  if (auth == nullptr || !auth->signedIn()) {
    if (callback) callback(false);
    return;
  }
  auth->Reload([callback = std::move(callback)](engine::IdentityOutcome outcome) {
    if (!outcome.ok) engine::LogWarning("ReloadUser: {}", GetErrorMessage(outcome));
    if (callback) callback(outcome.ok);
  });
}

// A stored account that reloads well reports Success whatever kind was asked for, so a guest
// sign-in with a stored Google account creates no guest. USER_NOT_FOUND goes on to
// provider_sign_in, while an error outside the list in IsAccountGone ends in Failure with the
// account kept.
void FirebaseManager::WithReload(AuthCallback callback, std::function<void(AuthCallback)> provider_sign_in) {
  if (GetAuthInstance() == nullptr) {
    engine::LogError("sign-in: the backend could not be reached");
    if (callback) callback(kAUTH_STATE::Failure);
    return;
  }
  engine::IdentityClient* auth = GetAuthInstance();
  if (!auth->signedIn()) {
    provider_sign_in(callback);
    return;
  }
  // Tested again in the answer, since the manager may be gone by then; in that case even a lost
  // account ends in Failure.
  engine::Ref<FirebaseManager> self(this);
  auth->Reload([self, callback = std::move(callback),
                provider_sign_in = std::move(provider_sign_in)](engine::IdentityOutcome outcome) {
    if (outcome.ok) {
      if (callback) callback(kAUTH_STATE::Success);
    } else if (self && IsAccountGone(outcome)) {
      engine::LogWarning("ReloadUser: {}; signing in anew", GetErrorMessage(outcome));
      provider_sign_in(callback);
    } else {
      // The stored account may be fine and only out of reach: keep it and let the title try
      // again, rather than make a new account in its place.
      engine::LogWarning("ReloadUser: {}; the stored sign-in is kept", GetErrorMessage(outcome));
      if (callback) callback(kAUTH_STATE::Failure);
    }
  });
}

// Compares the error code exactly, not the message. An unknown code counts as not gone, which errs
// towards keeping the stored account.
bool FirebaseManager::IsAccountGone(const engine::IdentityOutcome& outcome) {
  static constexpr std::string_view kGone[] = {"NOT_SIGNED_IN", "USER_NOT_FOUND", "USER_DISABLED",
                                               "INVALID_REFRESH_TOKEN", "TOKEN_EXPIRED"};
  return std::find(std::begin(kGone), std::end(kGone), outcome.error) != std::end(kGone);
}

void FirebaseManager::SignInGuest(AuthCallback callback) {
  engine::Ref<FirebaseManager> self(this);
  WithReload(std::move(callback), [self](const AuthCallback& done) {
    RaiseConnect(true);
    self->GetAuthInstance()->SignUpAnonymously([done](engine::IdentityOutcome outcome) {
      RaiseConnect(false);
      if (!outcome.ok) engine::LogWarning("guest sign-in: {}", GetErrorMessage(outcome));
      if (done) done(outcome.ok ? kAUTH_STATE::Success : kAUTH_STATE::Failure);
    });
  });
}

void FirebaseManager::SignInWithGoogle(AuthCallback callback) { ProviderSignIn(kLOGIN_TYPE::Google, std::move(callback)); }
void FirebaseManager::SignInWithFacebook(AuthCallback callback) {
  ProviderSignIn(kLOGIN_TYPE::Facebook, std::move(callback));
}
void FirebaseManager::SignInWithTwitter(AuthCallback callback) {
  ProviderSignIn(kLOGIN_TYPE::Twitter, std::move(callback));
}
void FirebaseManager::SignInWithApple(AuthCallback callback) { ProviderSignIn(kLOGIN_TYPE::Apple, std::move(callback)); }

void FirebaseManager::SignInWithGameCenter(AuthCallback callback) {
  engine::LogInfo("sign-in: Game Center is not offered here");
  if (callback) callback(kAUTH_STATE::Cancel);
}

// Each offered type returns from its case, so the callback has not been moved when None reaches
// the Cancel at the end.
void FirebaseManager::SignIn(kLOGIN_TYPE type, AuthCallback callback) {
  switch (type) {
    case kLOGIN_TYPE::Guest: SignInGuest(std::move(callback)); return;
    case kLOGIN_TYPE::Google: SignInWithGoogle(std::move(callback)); return;
    case kLOGIN_TYPE::Facebook: SignInWithFacebook(std::move(callback)); return;
    case kLOGIN_TYPE::Twitter: SignInWithTwitter(std::move(callback)); return;
    case kLOGIN_TYPE::GameCenter: SignInWithGameCenter(std::move(callback)); return;
    case kLOGIN_TYPE::Apple: SignInWithApple(std::move(callback)); return;
    case kLOGIN_TYPE::None: break;
  }
  if (callback) callback(kAUTH_STATE::Cancel);
}

// The two arguments tell three results apart: false means the dialog gave no token, true with a
// token is success, and true without one means the wait ran out. Callers turn the first into
// Cancel and the last into Failure.
void FirebaseManager::GoogleToken(std::function<void(bool, std::optional<ProviderToken>)> done) {
  engine::Ref<FirebaseManager> self(this);
  TokenSource().Authenticate(kLOGIN_TYPE::Google, [self, done](std::optional<ProviderToken> token) {
    if (!token || !self) {
      done(false, std::nullopt);
      return;
    }
    // The games services now hold the player's id token; the sign-in reads it from there.
    self->m_GoogleToken = std::move(token);
    self->StartTask(self->RequestLoginGoogle([done](std::optional<ProviderToken> credential) {
      done(true, std::move(credential));
    }));
  });
}

// Looks at the held token once per frame, so even a token already there is delivered one frame
// later. The copy is handed on and m_GoogleToken keeps its value until it is replaced or signed
// out.
engine::Task FirebaseManager::RequestLoginGoogle(std::function<void(std::optional<ProviderToken>)> callback) {
  float remain = kGOOGLE_TOKEN_LIMIT;
  while (true) {
    std::optional<ProviderToken> token = m_GoogleToken;
    co_await engine::NextFrame();
    remain -= engine::Time::deltaTime();
    // An empty token string counts as not arrived yet. This test comes before the time limit, so a
    // token seen in the last frame still wins.
    if (token && !token->token.empty()) {
      callback(std::move(token));
      co_return;
    }
    // The comparison is strict: at 0.5 s a frame the 10 s reach exactly 0 after 20 frames, and the
    // 21st ends the wait.
    if (remain < 0) {
      SignOutGoogle();
      callback(std::nullopt);
      co_return;
    }
  }
}

// The dialog opens only if WithReload finds no usable stored account. A dismissed dialog reports
// Cancel; a token that never came, a missing identity client or a refusal by the backend reports
// Failure.
void FirebaseManager::ProviderSignIn(kLOGIN_TYPE provider, AuthCallback callback) {
  engine::Ref<FirebaseManager> self(this);
  WithReload(std::move(callback), [self, provider](const AuthCallback& done) {
    auto sign_in = [self, provider, done](std::optional<ProviderToken> token) {
      // Looked up again here, because the dialog may have been open for a long time since
      // WithReload checked it.
      engine::IdentityClient* auth = self ? self->GetAuthInstance() : nullptr;
      if (!token || auth == nullptr) {
        if (done) done(kAUTH_STATE::Failure);
        return;
      }
      RaiseConnect(true);
      auth->SignInWithProvider(ProviderId(provider), token->field, token->token,
                               [done, provider](engine::IdentityOutcome outcome) {
                                 RaiseConnect(false);
                                 if (!outcome.ok)
                                   engine::LogWarning("{} sign-in: {}", EnumName(provider), GetErrorMessage(outcome));
                                 if (done) done(outcome.ok ? kAUTH_STATE::Success : kAUTH_STATE::Failure);
                               },
                               token->extra);
    };
    // The provider's own dialog is the player's to answer: busy only once the backend is asked.
    if (provider == kLOGIN_TYPE::Google) {
      self->GoogleToken([done, sign_in](bool authenticated, std::optional<ProviderToken> credential) {
        if (!authenticated) {
          if (done) done(kAUTH_STATE::Cancel);
          return;
        }
        // The credential may still be empty here after the time limit; sign_in turns that into
        // Failure.
        sign_in(std::move(credential));
      });
      return;
    }
    self->TokenSource().Authenticate(provider, [done, sign_in](std::optional<ProviderToken> token) {
      if (!token) {
        if (done) done(kAUTH_STATE::Cancel);
        return;
      }
      sign_in(std::move(token));
    });
  });
}

// Shares GoogleToken with the sign-in, so a dismissed dialog gives Cancel and a token that did not
// arrive in time gives Failure.
void FirebaseManager::LinkWithGoogle(LinkCallback callback) {
  engine::Ref<FirebaseManager> self(this);
  GoogleToken([self, callback = std::move(callback)](bool authenticated, std::optional<ProviderToken> credential) {
    if (!authenticated) {
      if (callback) callback(kLINK_STATE::Cancel);
    } else if (!credential || !self) {
      if (callback) callback(kLINK_STATE::Failure);
    } else {
      self->LinkAccount(kLOGIN_TYPE::Google, *credential, callback);
    }
  });
}

void FirebaseManager::LinkWithFacebook(LinkCallback callback) { ProviderLink(kLOGIN_TYPE::Facebook, std::move(callback)); }
void FirebaseManager::LinkWithTwitter(LinkCallback callback) { ProviderLink(kLOGIN_TYPE::Twitter, std::move(callback)); }

// Uses the dialog's token directly, with no timed wait as for Google. No token, or a manager that
// is gone, both report Cancel.
void FirebaseManager::ProviderLink(kLOGIN_TYPE provider, LinkCallback callback) {
  engine::Ref<FirebaseManager> self(this);
  TokenSource().Authenticate(provider, [self, provider, callback = std::move(callback)](std::optional<ProviderToken> token) {
    if (!token || !self) {
      if (callback) callback(kLINK_STATE::Cancel);
      return;
    }
    self->LinkAccount(provider, *token, callback);
  });
}

// Needs a signed-in account to attach the provider to, and checks this only now, after the dialog.
// The busy event is raised past that check, so the early return has nothing to lower.
void FirebaseManager::LinkAccount(kLOGIN_TYPE provider, const ProviderToken& credential, LinkCallback callback) {
  engine::IdentityClient* auth = GetAuthInstance();
  if (auth == nullptr || !auth->signedIn()) {
    engine::LogWarning("link: nobody is signed in");
    if (callback) callback(kLINK_STATE::Failure);
    return;
  }
  RaiseConnect(true);
  auth->LinkProvider(ProviderId(provider), credential.field, credential.token,
                     [callback = std::move(callback), provider](engine::IdentityOutcome outcome) {
                       RaiseConnect(false);
                       if (!outcome.ok)
                         engine::LogWarning("{} link: {}", EnumName(provider), GetErrorMessage(outcome));
                       if (callback) callback(outcome.ok ? kLINK_STATE::Success : kLINK_STATE::Failure);
                     },
                     credential.extra);
}

// Drops the held Google token even when there is no identity client. The init state stays as it
// is, so signing in again needs no new check.
void FirebaseManager::SignOut() {
  SignOutGoogle();
  if (engine::IdentityClient* auth = GetAuthInstance()) auth->SignOut();
}

void FirebaseManager::DisposeObject() {
  // Blocks until a running worker is done, ahead of the base class's disposal. The result is
  // discarded and the waiting callback gets no answer from that check.
  m_CheckRun.reset();
  SingletonGameObject<FirebaseManager>::DisposeObject();
}

// Whichever of this and DisposeObject comes first does the join; resetting an empty pointer again
// does nothing.
void FirebaseManager::OnDestroy() {
  // Joins a check still under way, so no worker outlives the manager.
  m_CheckRun.reset();
}

}  // namespace Vantor
