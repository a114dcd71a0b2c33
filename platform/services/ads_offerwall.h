#pragma once
// The desktop's offerwalls: a list of test tasks (from settings) that the player completes in the
// game's own offerwall layer; each task pays its reward once per network. What was earned is kept
// in the data folder per network ("offerwall_<network>.json"), so nothing is lost between runs:
// earnings wait as unclaimed credits (read once, the ironSource way) and as a balance that the
// game spends (the Tapjoy way). Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct OfferwallTask {
  std::string id;
  std::string title;
  int reward = 0;
};

class OfferwallPresenter {
 public:
  virtual ~OfferwallPresenter() = default;
  // Shows the tasks; `complete` is called for each task the player does, `closed` once at the end.
  virtual void PresentOfferwall(const std::vector<OfferwallTask>& open,
                                std::function<void(const std::string&)> complete,
                                std::function<void()> closed) = 0;
};

class OfferwallSimulator {
 public:
  // `folder` empty: the data folder.
  OfferwallSimulator(std::string network, std::vector<OfferwallTask> tasks,
                     std::filesystem::path folder = {});

  void SetPresenter(OfferwallPresenter* presenter) { presenter_ = presenter; }
  void SetUser(std::string user) { user_ = std::move(user); }
  [[nodiscard]] const std::string& user() const { return user_; }

  // The tasks not yet completed by this user.
  [[nodiscard]] std::vector<OfferwallTask> OpenTasks() const;
  // False (nothing shown) without a presenter; `closed` runs when the player leaves.
  bool Show(std::function<void()> closed);
  // Pays a task; false for an unknown or already completed task.
  bool CompleteTask(const std::string& id);

  // Credits earned since the last call, taken out; 0 when none.
  int TakeCredits();
  [[nodiscard]] int Balance() const;
  // False, with nothing spent, for a non-positive amount or more than the balance.
  bool Spend(int amount);

 private:
  struct Account {
    std::vector<std::string> completed;
    int unclaimed = 0;
    int balance = 0;
  };
  [[nodiscard]] Account Load() const;
  void Save(const Account& account) const;
  [[nodiscard]] std::filesystem::path file() const;

  std::string network_;
  std::vector<OfferwallTask> tasks_;
  std::filesystem::path folder_;
  std::string user_;
  OfferwallPresenter* presenter_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the presenter's pending calls check it
};

}  // namespace engine
