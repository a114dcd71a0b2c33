#include "platform/services/achievements_simulator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/app/dispatcher.h"
#include "platform/log/log.h"
#include "platform/services/social_simulator.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

std::filesystem::path FileOf(const std::filesystem::path& file) {
  return file.empty() ? Folders::persistentData() / "achievements.json" : file;
}

nlohmann::json ReadDoc(const std::filesystem::path& file) {
  if (const auto text = ReadWholeFile(FileOf(file))) {
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) return doc;
  }
  return nlohmann::json::object();
}

}  // namespace

AchievementsSimulator::AchievementsSimulator(std::vector<std::string> defined, std::filesystem::path file) {
  state_->defined = std::move(defined);
  state_->file = std::move(file);
}

void AchievementsSimulator::Authenticate(std::function<void(bool)> done) {
  PickSocialAccount("playgames.google.com",
                    [weak = std::weak_ptr<State>(state_), done](std::optional<SocialAccount> account,
                                                                const std::string& /*error*/) {
                      auto state = weak.lock();
                      if (!state) return;
                      if (account && !account->id.empty()) state->account = account->id;
                      done(account && !account->id.empty());
                    });
}

std::vector<AchievementState> AchievementsSimulator::Read(const State& state) {
  const nlohmann::json doc = ReadDoc(state.file);
  const nlohmann::json* mine =
      doc.contains(state.account) && doc[state.account].is_object() ? &doc[state.account] : nullptr;
  std::vector<AchievementState> list;
  for (const auto& id : state.defined) {
    AchievementState a{id, 0, false};
    if (mine != nullptr && mine->contains(id) && (*mine)[id].is_number())
      a.percent = (*mine)[id].get<double>();
    a.completed = a.percent >= 100;
    list.push_back(a);
  }
  return list;
}

bool AchievementsSimulator::Write(const State& state, const std::string& id, double percent) {
  nlohmann::json doc = ReadDoc(state.file);
  nlohmann::json& mine = doc[state.account];
  if (!mine.is_object()) mine = nlohmann::json::object();
  const double before = mine.contains(id) && mine[id].is_number() ? mine[id].get<double>() : 0;
  mine[id] = std::clamp(std::max(before, percent), 0.0, 100.0);
  const auto path = FileOf(state.file);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return WriteFileAtomically(path, doc.dump(2));
}

void AchievementsSimulator::LoadAchievements(
    std::function<void(std::optional<std::vector<AchievementState>>)> done) const {
  std::optional<std::vector<AchievementState>> list;
  if (IsSignedIn()) list = Read(*state_);
  Dispatcher::Post([done, list = std::move(list)] { done(list); });
}

void AchievementsSimulator::ReportProgress(const std::string& id, double percent,
                                           std::function<void(bool)> done) {
  const auto& defined = state_->defined;
  bool ok = IsSignedIn() && std::find(defined.begin(), defined.end(), id) != defined.end();
  if (ok) ok = Write(*state_, id, percent);
  if (!ok)
    LogWarning("achievements: a report was refused ({})",
               IsSignedIn() ? "unknown achievement" : "not signed in");
  Dispatcher::Post([done, ok] {
    if (done) done(ok);
  });
}

bool AchievementsSimulator::ShowAchievementsUI() {
  if (!IsSignedIn()) return false;
  ++state_->screens;
  int complete = 0;
  for (const auto& a : Read(*state_)) complete += a.completed ? 1 : 0;
  LogInfo("achievements: {} of {} unlocked", complete, state_->defined.size());
  return true;
}

}  // namespace engine
