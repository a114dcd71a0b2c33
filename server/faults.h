#pragma once
// Failures on purpose, for tests: a share of calls that fail before anything is stored (HTTP 500,
// 503 or 504), a share whose answer is lost after the update was stored, and an added
// delay with jitter. Seeded, so a run repeats; off unless the `faults` setting is given.
// The faults may be aimed: at the calls of one function only, and at the first N of those, so a
// test can fail one request of a story and let the rest through.
//
//   "fail=0.2,lose=0.1,delay=30,jitter=20,seed=7"   (shares 0..1, milliseconds)
//   "only=onUpdateUserData,first=4,fail=1"          (the first four updates fail, nothing else)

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
  std::string only;         // the one function the faults meet; empty: every function
  std::uint64_t first = 0;  // how many of its calls they meet, counted from the start; 0: all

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

  // What happens to the next call of `function`; drawn in call order from the seeded sequence.
  // Calls the faults are not aimed at are left alone and draw nothing, so the aimed calls meet
  // the same faults whatever runs beside them.
  Plan Next(const std::string& function);
  [[nodiscard]] bool Any() const { return settings_.Any(); }

 private:
  FaultSettings settings_;
  std::mutex mutex_;
  std::mt19937_64 random_;
  std::uint64_t aimed_calls_ = 0;
};

}  // namespace backend
