/*
 * Keeps the start-up steps of all phases in one list, in the order added, and picks out a phase by
 * scanning it. The list and the dependency check are shared by the whole program through S().
 */
#include "client/core/startup_steps.h"

#include <algorithm>

#include "platform/log/log.h"

namespace Vantor {
namespace {
struct Entry {
  kSTARTUP phase;
  std::string owner;
  StartupSteps::Step step;
};
struct State {
  std::vector<Entry> steps;
  StartupSteps::DependencyCheck check;
};
// A function-local static is built on first use, so Add works even from static initialisers in
// other files.
State& S() {
  static State s;
  return s;
}
}  // namespace

void StartupSteps::Add(kSTARTUP phase, std::string owner, Step step) {
  S().steps.push_back({phase, std::move(owner), std::move(step)});
}

bool StartupSteps::Run(kSTARTUP phase) {
  // The steps are copied out first, so a step may add or remove steps while the phase runs; such
  // changes count from the next Run on.
  std::vector<Step> run;
  for (const auto& e : S().steps) {
    if (e.phase == phase) run.push_back(e.step);
  }
  if (run.empty()) {
    engine::LogWarning("start-up: nothing provides the step {}; skipped", EnumName(phase));
    return false;
  }
  for (const auto& step : run) {
    // An empty step is passed over but still counts as present, so Run returns true.
    if (step) step();
  }
  return true;
}

bool StartupSteps::Has(kSTARTUP phase) {
  return std::any_of(S().steps.begin(), S().steps.end(), [&](const Entry& e) { return e.phase == phase; });
}

std::vector<std::string> StartupSteps::Owners(kSTARTUP phase) {
  std::vector<std::string> owners;
  for (const auto& e : S().steps) {
    if (e.phase == phase) owners.push_back(e.owner);
  }
  return owners;
}

void StartupSteps::SetDependencyCheck(DependencyCheck check) { S().check = std::move(check); }

void StartupSteps::CheckDependencies(std::function<void(bool)> done) {
  if (S().check) {
    S().check(std::move(done));
    return;
  }
  engine::LogWarning("start-up: no backend dependency check is built; continuing as after a failed check");
  done(false);
}

void StartupSteps::Clear() {
  S().steps.clear();
  S().check = nullptr;
}

void StartupSteps::RemoveOwner(const std::string& owner) {
  std::erase_if(S().steps, [&](const Entry& e) { return e.owner == owner; });
}

}  // namespace Vantor
