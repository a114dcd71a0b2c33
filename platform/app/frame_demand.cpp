/*
 * Gathers the reasons for another frame under one mutex: a next-frame flag, a signal flag and the
 * smallest due time. The loop collects and clears all three with Take, then may sleep in Wait,
 * which a signal ends early.
 */
#include "platform/app/frame_demand.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::condition_variable cv;
  bool next_frame = false;
  bool signalled = false;
  double due_in = FrameDemand::kNever;
  std::function<void()> waker;
};

State& Shared() {
  static State s;
  return s;
}

}  // namespace

void FrameDemand::NextFrame() {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  s.next_frame = true;
}

void FrameDemand::In(double seconds) {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  // The earliest request wins and negatives count as now: In(2) then In(0.5) leaves 0.5, and
  // In(-1) leaves 0, which Take reports as a wanted frame.
  s.due_in = std::min(s.due_in, std::max(0.0, seconds));
}

void FrameDemand::Signal() {
  auto& s = Shared();
  std::function<void()> wake;
  {
    std::lock_guard lock(s.mutex);
    s.signalled = true;
    // Copied so it can be called after the lock is released; a waker that calls back into
    // FrameDemand would otherwise deadlock.
    wake = s.waker;
  }
  s.cv.notify_all();
  if (wake) wake();
}

FrameDemand::Wants FrameDemand::Take() {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  Wants w;
  w.frame = s.next_frame || s.signalled || s.due_in <= 0;
  w.dueIn = s.due_in;
  s.next_frame = false;
  s.signalled = false;
  s.due_in = kNever;
  return w;
}

bool FrameDemand::Wait(double seconds) {
  auto& s = Shared();
  std::unique_lock lock(s.mutex);
  // A signal sent before the wait began is still set, so the sleep is skipped and the wake-up is
  // not lost.
  if (!s.signalled && seconds > 0) {
    // Capped so a far timer cannot overflow the clock's arithmetic.
    const auto limit = std::chrono::duration<double>(std::min(seconds, 3600.0));
    s.cv.wait_for(lock, limit, [&] { return s.signalled; });
  }
  return std::exchange(s.signalled, false);
}

bool FrameDemand::Signalled() {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.signalled, false);
}

void FrameDemand::SetWaker(std::function<void()> wake) {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  s.waker = std::move(wake);
}

void FrameDemand::Reset() {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  // The waker is kept, since it belongs to the loop and not to the frames being forgotten.
  s.next_frame = false;
  s.signalled = false;
  s.due_in = kNever;
}

}  // namespace engine
