#pragma once
// Steps of the start-up sequence that belong to layers above the core (local settings, services,
// the title screen, the static tables). The game's composition adds them, in the order each phase
// runs them; the start-up object runs the phases in its fixed order. A phase with no step is logged
// and skipped, never reported as done.

#include <functional>
#include <string>
#include <vector>

#include "client/core/enum_names.h"

namespace Vantor {

VT_ENUM(kSTARTUP,
        LoadConfig,        // CONFIG_DATA from the preference store; volumes and vibration from it
        AndroidInit,       // the platform activity bridge
        CreatePools,       // pools of screens above the core (notice slot, quit banner, asset direction)
        FacebookInit,      // the social page settings
        AdvertisingId,     // ask for the advertising identifier; the answer is not waited for
        ServicesInit,      // after the backend check: backend, social, offerwall and ad services
        ShowTitle,         // push the title screen and start client validation
        CrossPromotion,    // after validation: the cross-promotion scheme
        StaticTables)      // after validation: every static table

class StartupSteps {
 public:
  using Step = std::function<void()>;
  // The backend SDK's dependency check: calls its argument with the outcome, now or later.
  using DependencyCheck = std::function<void(std::function<void(bool)>)>;

  static void Add(kSTARTUP phase, std::string owner, Step step);
  // Runs every step of the phase in the order added. False (and a log line) when there is none.
  static bool Run(kSTARTUP phase);
  [[nodiscard]] static bool Has(kSTARTUP phase);
  [[nodiscard]] static std::vector<std::string> Owners(kSTARTUP phase);

  static void SetDependencyCheck(DependencyCheck check);
  // Runs the check, or calls `done(false)` at once when no layer provides one.
  static void CheckDependencies(std::function<void(bool)> done);

  // Removes the steps an owner added (for tests that stand in for a layer).
  static void RemoveOwner(const std::string& owner);
  // Removes every step and the dependency check.
  static void Clear();
};

}  // namespace Vantor
