#pragma once
// The desktop's Facebook and Twitter SDKs. Log-in goes through the account picker that the game's
// test-account dialog installs (SetSocialAccountPicker): the chosen account's token becomes the
// session, closing the dialog is a cancel, and with no dialog installed a log-in fails with an
// error rather than pretending. App events go to the analytics log as service "facebook"; a tweet
// keeps its picture and text under the data folder's "Shared/twitter/". Sessions last for the run.
// Main thread only; SDK completions arrive through the main-thread dispatcher, as a real SDK's do.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AnalyticsLog;

struct SocialAccount {
  std::string id;  // the provider's user id
  std::string displayName;
  std::string token;        // the provider's access token (sign-in credential)
  std::string tokenSecret;  // Twitter's token secret; empty elsewhere
};

// Shows the provider's account choice ("facebook.com", "twitter.com", "playgames.google.com") and
// answers with the chosen account, or none when the player closed it.
using SocialAccountPicker =
    std::function<void(const std::string& provider, std::function<void(std::optional<SocialAccount>)> done)>;

void SetSocialAccountPicker(SocialAccountPicker picker);
[[nodiscard]] bool HasSocialAccountPicker();
// Runs the installed picker; with none, `done` gets none and `error` is set for the caller.
void PickSocialAccount(const std::string& provider,
                       std::function<void(std::optional<SocialAccount>, std::string error)> done);

class FacebookSimulator {
 public:
  struct LoginResult {
    std::string error;  // non-empty: the log-in failed
    bool cancelled = false;
  };

  explicit FacebookSimulator(std::shared_ptr<AnalyticsLog> analytics);

  // Completes on the next frame; fails (stays uninitialised) without an app id.
  void Init(const std::string& appId, std::function<void()> done);
  [[nodiscard]] bool IsInitialized() const { return state_->initialized; }
  void ActivateApp();
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(LoginResult)> done);
  void LogOut() { state_->session.reset(); }
  [[nodiscard]] bool IsLoggedIn() const { return state_->session.has_value(); }
  [[nodiscard]] std::string AccessToken() const {
    return state_->session ? state_->session->token : std::string();
  }
  [[nodiscard]] std::vector<std::string> GrantedPermissions() const { return state_->permissions; }

  // Dropped (false) before initialisation.
  bool LogAppEvent(const std::string& name, double valueToSum);
  bool LogPurchase(double amount, const std::string& currency);

 private:
  // Shared with pending completions, which outlive a simulator dropped meanwhile harmlessly.
  struct State {
    std::shared_ptr<AnalyticsLog> analytics;
    bool initialized = false;
    std::optional<SocialAccount> session;
    std::vector<std::string> permissions;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class TwitterSimulator {
 public:
  struct Session {
    std::string userId;
    std::string userName;
    std::string token;
    std::string tokenSecret;
  };
  struct ComposeResult {
    bool ok = false;
    bool cancelled = false;
    std::string tweetId;  // when ok
    std::string error;
  };

  // `sharedFolder` empty: the data folder's "Shared".
  explicit TwitterSimulator(std::string sharedFolder = {});

  void LogIn(std::function<void(bool ok, std::string error)> done);
  void LogOut() { session_->reset(); }
  [[nodiscard]] const std::optional<Session>& ActiveSession() const { return *session_; }

  // Keeps the picture (a "file://" address, or empty for none), the message and the hashtags as
  // one post once the share sheet lets it through; fails without a session, for a picture that
  // cannot be read, for an empty post, or when the sheet makes it fail; cancelled by the sheet.
  void Compose(const Session& session, const std::string& imageUri, const std::string& message,
               const std::vector<std::string>& hashtags, std::function<void(ComposeResult)> done);

 private:
  // Keeps the post of a composed tweet the share sheet let through.
  void KeepPost(const Session& session, const std::string& imageUri, const std::string& message,
                const std::vector<std::string>& hashtags, std::function<void(ComposeResult)> done);

  std::string shared_;
  std::shared_ptr<std::optional<Session>> session_ = std::make_shared<std::optional<Session>>();
};

}  // namespace engine
