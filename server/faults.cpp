/*
 * Reads fault settings from a comma-separated text, writes them back as text, and draws the fate
 * of a call from them. Parse gives up at the first bad pair, then checks what only the finished
 * set can show. Next shares one seeded generator and one count of aimed calls under a mutex, so
 * the outcomes depend on the settings and the order of the aimed calls.
 */
#include "server/faults.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

#include "server/functions.h"

namespace backend {
namespace {

// The used length must cover the whole text, so "0.5x" is refused. "nan" fails both comparisons,
// and text that is no number throws and ends as false.
bool ParseShare(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && out >= 0 && out <= 1;
  } catch (const std::exception&) {
    return false;
  }
}

// Accepts no leading blank or plus sign and no trailing text: "12ms" stops at the "m" and is
// refused, as is a number too large for T.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), out);
  return err == std::errc() && p == text.data() + text.size() && out >= 0;
}

}  // namespace

std::optional<FaultSettings> FaultSettings::Parse(const std::string& spec, std::string& error) {
  FaultSettings s;
  std::stringstream parts(spec);
  std::string part;
  while (std::getline(parts, part, ',')) {
    // Empty parts are skipped, so a doubled or trailing comma is harmless. When a name is
    // repeated, the later value stands.
    if (part.empty()) continue;
    const auto eq = part.find('=');
    if (eq == std::string::npos) {
      error = "\"" + part + "\" is not NAME=VALUE";
      return std::nullopt;
    }
    const std::string name = part.substr(0, eq);
    const std::string value = part.substr(eq + 1);
    bool ok = false;
    if (name == "fail") {
      ok = ParseShare(value, s.fail);
    } else if (name == "lose") {
      ok = ParseShare(value, s.lose);
    } else if (name == "delay") {
      ok = ParseWhole(value, s.delay_ms);
    } else if (name == "jitter") {
      ok = ParseWhole(value, s.jitter_ms);
    } else if (name == "seed") {
      ok = ParseWhole(value, s.seed);
    } else if (name == "only") {
      // A misspelt name would aim the faults at nothing and the test would pass for no reason.
      if (Functions::AccessOf(value) == Functions::Access::kNone) {
        error = "\"" + part + "\": no callable function is named \"" + value + "\"";
        return std::nullopt;
      }
      s.only = value;
      ok = true;
    } else if (name == "first") {
      ok = ParseWhole(value, s.first) && s.first > 0;
    } else {
      error = "no fault named \"" + name + "\" (fail, lose, delay, jitter, seed, only, first)";
      return std::nullopt;
    }
    if (!ok) {
      error = "\"" + part + "\": " +
              (name == "fail" || name == "lose" ? "a share from 0 to 1"
               : name == "first"                ? "a whole number from 1"
                                                : "a whole number");
      return std::nullopt;
    }
  }
  // Next places both shares side by side on a single roll from 0 to 1, so together they must fit
  // in it.
  if (s.fail + s.lose > 1) {
    error = "fail and lose together exceed 1";
    return std::nullopt;
  }
  if ((!s.only.empty() || s.first > 0) && !s.Any()) {
    error = "only and first aim faults, and none is named (fail, lose, delay or jitter)";
    return std::nullopt;
  }
  return s;
}

std::string FaultSettings::ToString() const {
  std::string text =
      fmt::format("fail={},lose={},delay={},jitter={},seed={}", fail, lose, delay_ms, jitter_ms, seed);
  if (!only.empty()) text += ",only=" + only;
  // Left out at 0 because Parse accepts only values from 1.
  if (first > 0) text += fmt::format(",first={}", first);
  return text;
}

Faults::Plan Faults::Next(const std::string& function) {
  Plan plan;
  if (!settings_.Any()) return plan;
  if (!settings_.only.empty() && function != settings_.only) return plan;
  std::lock_guard lock(mutex_);
  // With first=4 the count is 0 to 3 for the first four aimed calls; the fifth finds 4 and gets
  // neither failure nor delay.
  if (settings_.first > 0 && aimed_calls_ >= settings_.first) return plan;
  ++aimed_calls_;
  std::uniform_real_distribution<double> share(0.0, 1.0);
  // Both values are drawn even if no share needs them, so changing `fail` or `lose` does not shift
  // the sequence for later calls.
  const double roll = share(random_);
  const int way = static_cast<int>(random_() % 3);
  // With delay 30 and jitter 20 the remainder is 0 to 40, which gives a delay of 10 to 50.
  if (settings_.jitter_ms > 0) {
    plan.delay_ms = settings_.delay_ms + static_cast<int>(random_() % (2 * settings_.jitter_ms + 1)) -
                    settings_.jitter_ms;
  } else {
    plan.delay_ms = settings_.delay_ms;
  }
  // Jitter above the delay can go below zero: delay 5 and jitter 20 start at -15.
  if (plan.delay_ms < 0) plan.delay_ms = 0;
  // With fail=0.2 and lose=0.1, a roll of 0.15 fails, 0.25 loses the answer and 0.5 does neither.
  if (roll < settings_.fail) {
    plan.kind = way == 0 ? Kind::kInternal : way == 1 ? Kind::kUnavailable : Kind::kDeadline;
  } else if (roll < settings_.fail + settings_.lose) {
    plan.kind = Kind::kLose;
  }
  return plan;
}

}  // namespace backend
