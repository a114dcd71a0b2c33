#include "platform/services/ads_offerwall.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {

OfferwallSimulator::OfferwallSimulator(std::string network, std::vector<OfferwallTask> tasks,
                                       std::filesystem::path folder)
    : network_(std::move(network)), tasks_(std::move(tasks)), folder_(std::move(folder)) {}

std::filesystem::path OfferwallSimulator::file() const {
  return (folder_.empty() ? Folders::persistentData() : folder_) / ("offerwall_" + network_ + ".json");
}

// The file holds one entry per user, so a second account on the device starts from nothing.
OfferwallSimulator::Account OfferwallSimulator::Load() const {
  Account account;
  const auto text = ReadWholeFile(file());
  if (!text) return account;
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains(user_) || !doc[user_].is_object()) return account;
  const nlohmann::json& entry = doc[user_];
  if (entry.contains("completed") && entry["completed"].is_array()) {
    for (const auto& id : entry["completed"]) {
      if (id.is_string()) account.completed.push_back(id.get<std::string>());
    }
  }
  account.unclaimed = entry.value("unclaimed", 0);
  account.balance = entry.value("balance", 0);
  return account;
}

void OfferwallSimulator::Save(const Account& account) const {
  nlohmann::json doc = nlohmann::json::object();
  if (const auto text = ReadWholeFile(file())) {
    doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) doc = nlohmann::json::object();
  }
  doc[user_] = {
      {"completed", account.completed}, {"unclaimed", account.unclaimed}, {"balance", account.balance}};
  std::error_code ec;
  std::filesystem::create_directories(file().parent_path(), ec);
  if (!WriteFileAtomically(file(), doc.dump(2)))
    LogError("offerwall {}: could not keep the earnings", network_);
}

std::vector<OfferwallTask> OfferwallSimulator::OpenTasks() const {
  const Account account = Load();
  std::vector<OfferwallTask> open;
  for (const auto& task : tasks_) {
    if (std::find(account.completed.begin(), account.completed.end(), task.id) == account.completed.end()) {
      open.push_back(task);
    }
  }
  return open;
}

bool OfferwallSimulator::Show(std::function<void()> closed) {
  if (presenter_ == nullptr) return false;
  presenter_->PresentOfferwall(
      OpenTasks(),
      [this, alive = std::weak_ptr<int>(alive_)](const std::string& id) {
        if (!alive.expired()) CompleteTask(id);
      },
      std::move(closed));
  return true;
}

bool OfferwallSimulator::CompleteTask(const std::string& id) {
  const auto task =
      std::find_if(tasks_.begin(), tasks_.end(), [&](const OfferwallTask& t) { return t.id == id; });
  if (task == tasks_.end()) return false;
  Account account = Load();
  if (std::find(account.completed.begin(), account.completed.end(), id) != account.completed.end())
    return false;
  account.completed.push_back(id);
  account.unclaimed += task->reward;
  account.balance += task->reward;
  Save(account);
  return true;
}

int OfferwallSimulator::TakeCredits() {
  Account account = Load();
  const int credits = account.unclaimed;
  if (credits == 0) return 0;
  account.unclaimed = 0;
  Save(account);
  return credits;
}

int OfferwallSimulator::Balance() const { return Load().balance; }

bool OfferwallSimulator::Spend(int amount) {
  Account account = Load();
  if (amount <= 0 || amount > account.balance) return false;
  account.balance -= amount;
  Save(account);
  return true;
}

}  // namespace engine
