/*
 * Turns completed offerwall tasks into signed credits and carries each one to a delivery function
 * until a final answer settles it. A completion is saved before its delivery starts; the answer
 * returns through Settled, which pays the amount into two counters or drops it. The account is not
 * held in memory between calls: methods load the user's entry, change it and save it, so the JSON
 * file is the state they share. Only the in-flight and asked-again ids live in memory, so a new
 * run starts with no delivery marked as under way.
 */
#include "platform/services/ads_offerwall.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/services/jwt.h"
#include "platform/services/signed_record.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

std::int64_t WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// The status decides whether a credit survives. A transport failure, a 429 or a 503 gives Later
// and the credit stays on file; 200 alone gives Kept; another status, such as 404, gives Refused
// and the credit is erased unpaid.
OfferwallDelivery PostToCallback(std::string url) {
  return [url = std::move(url)](const std::string& record, std::function<void(OfferwallDelivered)> done) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = record;
    request.timeout_seconds = 15;
    HttpClient::Shared().Send(std::move(request), [done = std::move(done)](HttpResponse response) {
      if (!response.transport_ok || response.status >= 500 || response.status == 429) {
        LogWarning("offerwall: the server was not reached ({}); the credit waits", response.transport_ok
                                                                                     ? std::to_string(response.status)
                                                                                     : response.error);
        done(OfferwallDelivered::Later);
        return;
      }
      if (response.status != 200) {
        LogError("offerwall: the server refused a credit ({}); it is dropped", response.status);
        done(OfferwallDelivered::Refused);
        return;
      }
      done(OfferwallDelivered::Kept);
    });
  };
}

OfferwallSimulator::OfferwallSimulator(std::string network, std::vector<OfferwallTask> tasks,
                                       std::filesystem::path folder, std::string privateKeyPem)
    : network_(std::move(network)),
      tasks_(std::move(tasks)),
      folder_(std::move(folder)),
      privateKeyPem_(std::move(privateKeyPem)),
      clock_(WallMs) {}

// An empty folder_ is resolved at each call rather than in the constructor, so the data folder is
// not asked for until the file is first needed.
std::filesystem::path OfferwallSimulator::file() const {
  return (folder_.empty() ? Folders::persistentData() : folder_) / ("offerwall_" + network_ + ".json");
}

// The file holds one entry per user, so a second account on the device starts from nothing.
OfferwallSimulator::Account OfferwallSimulator::Load() const { return LoadFor(user_); }
void OfferwallSimulator::Save(const Account& account) const { SaveFor(user_, account); }

OfferwallSimulator::Account OfferwallSimulator::LoadFor(const std::string& user) const {
  Account account;
  const auto text = ReadWholeFile(file());
  if (!text) return account;
  // With exceptions turned off, bad JSON yields a discarded value, which fails the is_object test
  // and leaves the account empty.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains(user) || !doc[user].is_object()) return account;
  const nlohmann::json& entry = doc[user];
  if (entry.contains("completed") && entry["completed"].is_array()) {
    for (const auto& id : entry["completed"]) {
      if (id.is_string()) account.completed.push_back(id.get<std::string>());
    }
  }
  if (entry.contains("undelivered") && entry["undelivered"].is_array()) {
    for (const auto& c : entry["undelivered"]) {
      if (c.is_object()) account.undelivered.push_back({c.value("id", ""), c.value("amount", 0), c.value("record", "")});
    }
  }
  account.unclaimed = entry.value("unclaimed", 0);
  account.balance = entry.value("balance", 0);
  return account;
}

// Reads the document again and replaces just this user's entry, so the other users in the same
// file keep theirs.
void OfferwallSimulator::SaveFor(const std::string& user, const Account& account) const {
  nlohmann::json doc = nlohmann::json::object();
  if (const auto text = ReadWholeFile(file())) {
    doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) doc = nlohmann::json::object();
  }
  nlohmann::json undelivered = nlohmann::json::array();
  for (const Credit& c : account.undelivered)
    undelivered.push_back({{"id", c.id}, {"amount", c.amount}, {"record", c.record}});
  doc[user] = {{"completed", account.completed},
                {"undelivered", undelivered},
                {"unclaimed", account.unclaimed},
                {"balance", account.balance}};
  std::error_code ec;
  std::filesystem::create_directories(file().parent_path(), ec);
  if (!WriteFileAtomically(file(), doc.dump(2))) LogError("offerwall {}: could not keep the earnings", network_);
}

std::vector<OfferwallTask> OfferwallSimulator::OpenTasks() const {
  const Account account = Load();
  std::vector<OfferwallTask> open;
  for (const auto& task : tasks_) {
    if (!Contains(account.completed, task.id)) open.push_back(task);
  }
  return open;
}

bool OfferwallSimulator::Show(std::function<void()> closed) {
  if (presenter_ == nullptr) return false;
  DeliverPending();
  presenter_->PresentOfferwall(
      OpenTasks(),
      [this, alive = std::weak_ptr<int>(alive_)](const std::string& id) {
        // The presenter may answer after the simulator is gone. alive_ dies with the object, so
        // the weak pointer is tested before anything reaches through this.
        if (!alive.expired()) CompleteTask(id);
      },
      std::move(closed));
  return true;
}

// The random id is drawn once and the record is kept as signed text, so a repeated delivery
// carries the same id and the same bytes. The amount is also kept beside the record, because
// Settled pays from that copy without parsing the record.
std::optional<OfferwallSimulator::Credit> OfferwallSimulator::MakeCredit(const OfferwallTask& task) const {
  const std::string id = jwt::RandomHex(12);
  const nlohmann::json body = {{"id", id},           {"account", user_},        {"network", network_},
                               {"amount", task.reward}, {"task", task.id},       {"time", clock_()}};
  const auto record = signed_record::Sign(body, privateKeyPem_);
  if (!record) return std::nullopt;
  return Credit{id, task.reward, record->dump()};
}

bool OfferwallSimulator::CompleteTask(const std::string& id) {
  const auto task = std::find_if(tasks_.begin(), tasks_.end(), [&](const OfferwallTask& t) { return t.id == id; });
  if (task == tasks_.end()) return false;
  Account account = Load();
  if (Contains(account.completed, id)) return false;
  // Made before the account changes: if signing fails, the task is not marked completed and stays
  // open.
  const auto credit = MakeCredit(*task);
  if (!credit) {
    LogError("offerwall {}: no signing key in the settings; the task pays nothing", network_);
    return false;
  }
  account.completed.push_back(id);
  account.undelivered.push_back(*credit);
  // Must come before delivery. DeliverPending reads the credit back from the file, and a delivery
  // that answers at once makes Settled rewrite it; saving this copy afterwards would undo the
  // payment.
  Save(account);
  DeliverPending();
  return true;
}

void OfferwallSimulator::DeliverPending() {
  // The loop walks a snapshot that lives until it ends, so a credit settled inside Deliver changes
  // the file but not the list being walked.
  for (const Credit& c : Load().undelivered) Deliver(c);
}

void OfferwallSimulator::Deliver(const Credit& credit) {
  if (!delivery_) return;
  if (Contains(inFlight_, credit.id)) {
    // Asked again while on its way: should this try not reach the server, the next one follows.
    if (!Contains(again_, credit.id)) again_.push_back(credit.id);
    return;
  }
  // Marked before the call, since the delivery may answer at once and its callback removes the
  // mark.
  inFlight_.push_back(credit.id);
  // The user is captured by value: SetUser may switch accounts before the answer comes, and the
  // credit belongs to the account that earned it.
  delivery_(credit.record,
            [this, alive = std::weak_ptr<int>(alive_), user = user_, id = credit.id](OfferwallDelivered how) {
              if (alive.expired()) return;
              // Both marks are cleared before the answer is acted on; otherwise the retry below
              // would find the id still in flight and send nothing.
              std::erase(inFlight_, id);
              const bool again = std::erase(again_, id) > 0;
              if (how != OfferwallDelivered::Later) {
                Settled(user, id, how == OfferwallDelivered::Kept);
              } else if (again && user == user_) {
                // Reached only if a delivery was asked for during the flight. A Later answer alone
                // starts no retry, so an unreachable server is not called in a loop. The user is
                // compared because DeliverPending works on the current user's credits.
                DeliverPending();
              }
            });
}

// Kept: the server holds the credit, and from now on the game is paid it. Refused: it goes.
void OfferwallSimulator::Settled(const std::string& user, const std::string& creditId, bool kept) {
  Account account = LoadFor(user);
  const auto it = std::find_if(account.undelivered.begin(), account.undelivered.end(),
                               [&](const Credit& c) { return c.id == creditId; });
  // A credit no longer in the list was settled before, so a second answer for it pays nothing.
  if (it != account.undelivered.end()) {
    if (kept) {
      // The two counters are independent. With 20 in each, a credit of 50 makes both 70;
      // TakeCredits then sets unclaimed to 0 and leaves the balance at 70, and Spend(30) lowers
      // only the balance, to 40.
      account.unclaimed += it->amount;
      account.balance += it->amount;
    }
    // Removal and payment go out in the same save, so the file never shows this credit as both
    // paid and waiting.
    account.undelivered.erase(it);
    SaveFor(user, account);
  }
}

std::size_t OfferwallSimulator::UndeliveredCount() const { return Load().undelivered.size(); }

int OfferwallSimulator::TakeCredits() {
  Account account = Load();
  const int credits = account.unclaimed;
  if (credits == 0) return 0;
  account.unclaimed = 0;
  // The zero is stored before the amount is handed out, so the next call does not return the same
  // credits again.
  Save(account);
  return credits;
}

int OfferwallSimulator::Balance() const { return Load().balance; }

bool OfferwallSimulator::Spend(int amount) {
  Account account = Load();
  // Spending the exact balance is allowed and leaves 0; the test for non-positive amounts keeps a
  // negative one from raising the balance.
  if (amount <= 0 || amount > account.balance) return false;
  account.balance -= amount;
  Save(account);
  return true;
}

}  // namespace engine
