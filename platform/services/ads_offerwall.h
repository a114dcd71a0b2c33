#pragma once
// The desktop's offerwalls: a list of test tasks (from settings) that the player completes in the
// game's own offerwall layer; each task pays its reward once per network. As a real offerwall
// does, the service tells the game's server itself: each credit is signed with the service's
// private key (a signed record naming the credit, the user, the network and the amount) and
// delivered to the server's callback address; only a credit the server kept is paid to the game,
// which then claims it from the server. A credit the server could not be reached for waits and
// is delivered again at the next show or completion. What was earned is kept in the data folder
// per network ("offerwall_<network>.json"), so nothing is lost between runs: earnings wait as
// unclaimed credits (read once, the ironSource way) and as a balance that the game spends (the
// Tapjoy way). Main thread only.

#include <cstdint>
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

// How a delivery ended: the server kept the credit (or had it already), could not be reached (the
// credit is tried again later), or refused it for good (it is dropped, and nothing is paid).
enum class OfferwallDelivered { Kept, Later, Refused };
// Hands one signed credit to the server and calls `done` once.
using OfferwallDelivery =
    std::function<void(const std::string& record, std::function<void(OfferwallDelivered)> done)>;

// Posts the record to `url` as JSON over the shared HTTP client.
OfferwallDelivery PostToCallback(std::string url);

class OfferwallSimulator {
 public:
  // `folder` empty: the data folder. `privateKeyPem` signs the credits.
  OfferwallSimulator(std::string network, std::vector<OfferwallTask> tasks, std::filesystem::path folder = {},
                     std::string privateKeyPem = {});

  void SetPresenter(OfferwallPresenter* presenter) { presenter_ = presenter; }
  void SetUser(std::string user) { user_ = std::move(user); }
  [[nodiscard]] const std::string& user() const { return user_; }
  // Where credits go; none set: they wait undelivered and nothing is paid.
  void SetDelivery(OfferwallDelivery delivery) { delivery_ = std::move(delivery); }
  // Game time, so a test or a script can stamp credits; defaults to the wall clock.
  void SetClock(std::function<std::int64_t()> nowMs) { clock_ = std::move(nowMs); }

  // The tasks not yet completed by this user.
  [[nodiscard]] std::vector<OfferwallTask> OpenTasks() const;
  // False (nothing shown) without a presenter; `closed` runs when the player leaves.
  bool Show(std::function<void()> closed);
  // Records a task done and delivers its credit; false for an unknown or already completed task.
  bool CompleteTask(const std::string& id);
  // Delivers again every credit of this user the server has not kept yet.
  void DeliverPending();
  [[nodiscard]] std::size_t UndeliveredCount() const;

  // Credits the server kept since the last call, taken out; 0 when none.
  int TakeCredits();
  [[nodiscard]] int Balance() const;
  // False, with nothing spent, for a non-positive amount or more than the balance.
  bool Spend(int amount);

 private:
  struct Credit {
    std::string id;
    int amount = 0;
    std::string record;  // as signed
  };
  struct Account {
    std::vector<std::string> completed;
    std::vector<Credit> undelivered;
    int unclaimed = 0;
    int balance = 0;
  };
  [[nodiscard]] Account Load() const;
  void Save(const Account& account) const;
  [[nodiscard]] Account LoadFor(const std::string& user) const;
  void SaveFor(const std::string& user, const Account& account) const;
  [[nodiscard]] std::filesystem::path file() const;
  [[nodiscard]] std::optional<Credit> MakeCredit(const OfferwallTask& task) const;
  void Deliver(const Credit& credit);
  void Settled(const std::string& user, const std::string& creditId, bool kept);

  std::string network_;
  std::vector<OfferwallTask> tasks_;
  std::filesystem::path folder_;
  std::string privateKeyPem_;
  std::string user_;
  OfferwallPresenter* presenter_ = nullptr;
  OfferwallDelivery delivery_;
  std::function<std::int64_t()> clock_;
  std::vector<std::string> inFlight_;  // credit ids being delivered
  std::vector<std::string> again_;     // of those, the ones asked for again meanwhile
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // pending calls check it
};

}  // namespace engine
