#include "platform/app/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "platform/app/frame_demand.h"
#include "platform/app/sleep.h"

namespace engine {
namespace {
constexpr double kLongWait = 60;
}  // namespace

FramePacer::FramePacer(Settings settings) : settings_(std::move(settings)), last_(Clock::now()) {}

bool FramePacer::Wait(double seconds) {
  if (settings_.wait) return settings_.wait(seconds);
  return FrameDemand::Wait(seconds);
}

void FramePacer::Frame() {
  const auto start = Clock::now();
  const double real = std::chrono::duration<double>(start - last_).count();
  last_ = start;
  settings_.frame(settings_.slotGame + owed_, real);
  owed_ = 0;
  ++frames_;
  ++slots_;
  const FrameDemand::Wants wants = FrameDemand::Take();

  if (wants.frame) {
    due_ = 0;
  } else if (wants.dueIn >= FrameDemand::kNever) {
    due_ = FrameDemand::kNever;
  } else {
    due_ = wants.dueIn;
  }
  // The rest of this slot's real time, unless the next frame may come at once.
  if (settings_.fast) {
    if (settings_.busySlotReal > 0 && settings_.busy && settings_.busy()) {
      const double left =
          settings_.busySlotReal - std::chrono::duration<double>(Clock::now() - start).count();
      if (left > 0 && Wait(left)) due_ = 0;  // something came: the next slot handles it
    }
  } else {
    const auto budget = std::chrono::duration<double>(settings_.slotReal);
    const auto spent = Clock::now() - start;
    if (spent < budget) {
      if (IdleSlots() == 0) {
        SleepFor(budget - spent);
      } else if (Wait(std::chrono::duration<double>(budget - spent).count())) {
        due_ = 0;  // something came: the next slot handles it
      }
    }
  }
}

long long FramePacer::IdleSlots() const {
  if (due_ >= FrameDemand::kNever) return kForever;
  // The slot whose frame reaches the due time runs; the ones before it pass idle.
  const double slots = std::ceil(due_ / settings_.slotGame - 1e-6);
  return std::max(0LL, static_cast<long long>(std::min(slots, 1e15)) - 1);
}

void FramePacer::Run(long long slots, const std::function<bool()>& stop) {
  const auto take = [&](long long n) {
    if (slots != kForever) slots -= n;
  };
  while (slots > 0 && !(stop && stop())) {
    const long long idle = IdleSlots();
    if (idle == 0) {
      Frame();
      take(1);
      continue;
    }
    // Idle: as many slots as may pass without a frame, in one wait.
    const long long k = std::min(slots, idle);
    long long passed = k;
    bool woke = false;
    if (settings_.fast && idle == kForever) {
      // Nothing is due but outside work may be under way: its signal ends the wait, and a slot at
      // a time passes while none comes.
      woke = Wait(settings_.slotReal);
      passed = woke ? 0 : 1;

    } else if (!settings_.fast) {
      // A wait with no end is taken in long steps, so the game time it covers stays countable.
      const double limit = k == kForever ? kLongWait : static_cast<double>(k) * settings_.slotReal;
      const auto start = Clock::now();
      woke = Wait(limit);
      if (woke) {
        // Cut short: the whole slots that did pass.
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        passed = std::min(k, static_cast<long long>(waited / settings_.slotReal));
      } else if (k == kForever) {
        passed = static_cast<long long>(kLongWait / settings_.slotReal);
      }
    }
    const double game = static_cast<double>(passed) * settings_.slotGame;
    owed_ += game;
    slots_ += passed;
    due_ = woke ? 0 : due_ - game;  // stays infinite when nothing is due
    take(passed);
  }
}

}  // namespace engine
