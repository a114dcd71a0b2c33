#pragma once
// The desktop's games services for achievements: a player signs in through the test-account
// dialog (provider "playgames.google.com"), and each account's progress is kept in the data folder
// ("achievements.json"), so it outlives the run. The services know the achievements defined for the
// game (settings); a report for an id they do not define fails. Answers arrive on the next frame,
// as the services' do. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AchievementState {
  std::string id;
  double percent = 0;
  bool completed = false;
};

class AchievementsSimulator {
 public:
  // `file` empty: the data folder's "achievements.json".
  explicit AchievementsSimulator(std::vector<std::string> defined, std::filesystem::path file = {});

  void Define(std::vector<std::string> ids) { state_->defined = std::move(ids); }
  [[nodiscard]] const std::vector<std::string>& defined() const { return state_->defined; }

  [[nodiscard]] bool IsSignedIn() const { return !state_->account.empty(); }
  [[nodiscard]] const std::string& account() const { return state_->account; }
  // Signs in without a dialog (after the game's own provider sign-in chose the account).
  void SetSignedInAccount(std::string account) { state_->account = std::move(account); }
  // Shows the account dialog; true when the player picked an account.
  void Authenticate(std::function<void(bool)> done);
  void SignOut() { state_->account.clear(); }

  // Every defined achievement with the player's progress; none when not signed in.
  void LoadAchievements(std::function<void(std::optional<std::vector<AchievementState>>)> done) const;
  // Sets the progress (never lowered; 100 completes); false for an undefined id or no sign-in.
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done);

  // Opens the services' achievement screen: the list is written to the log and the screen's
  // count goes up. False when not signed in.
  bool ShowAchievementsUI();
  [[nodiscard]] int screensShown() const { return state_->screens; }

 private:
  struct State {
    std::vector<std::string> defined;
    std::filesystem::path file;
    std::string account;
    int screens = 0;
  };
  static std::vector<AchievementState> Read(const State& state);
  static bool Write(const State& state, const std::string& id, double percent);

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
