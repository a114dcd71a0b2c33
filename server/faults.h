#pragma once
// Failures on purpose, for tests: a share of calls that fail before anything is stored (HTTP 500,
// 503 or 504), a share whose answer is lost after the update was stored, and an added
// delay with jitter. Seeded, so a run repeats; off unless the `faults` setting is given.
//
//   "fail=0.2,lose=0.1,delay=30,jitter=20,seed=7"   (shares 0..1, milliseconds)

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace backend {

struct FaultSettings {
  double fail = 0;  // share of calls refused before they run
  double lose = 0;  // share of calls run and stored whose answer is then lost
  int delay_ms = 0;
  int jitter_ms = 0;
  std::uint64_t seed = 1;

  [[nodiscard]] bool Any() const { return fail > 0 || lose > 0 || delay_ms > 0 || jitter_ms > 0; }
  // The settings of `spec`; none (with `error` saying why) when it is not that form.
  static std::optional<FaultSettings> Parse(const std::string& spec, std::string& error);
  [[nodiscard]] std::string ToString() const;
};

class Faults {
 public:
  enum class Kind { kNone, kInternal, kUnavailable, kDeadline, kLose };
  struct Plan {
    Kind kind = Kind::kNone;
    int delay_ms = 0;
  };

  explicit Faults(const FaultSettings& settings) : settings_(settings), random_(settings.seed) {}

  // What happens to the next call; drawn in call order from the seeded sequence.
  Plan Next();
  [[nodiscard]] bool Any() const { return settings_.Any(); }

 private:
  FaultSettings settings_;
  std::mutex mutex_;
  std::mt19937_64 random_;
};

}  // namespace backend
