#pragma once
// Step-wise tasks: C++20 coroutines for work that spans frames.
//
//   engine::Task Blink(UIThing* self) {
//     co_await engine::Seconds(0.5);
//     co_await engine::Until([&] { return self->ready; });
//     co_await SubStep();            // another Task runs to its end, then this one goes on
//   }
//   component->StartTask(Blink(this));
//
// A started task runs at once up to its first wait. Every wait resumes in a later frame, never the
// frame that began it; Seconds(s) resumes in the first frame by which s seconds of frame time have
// passed. A task ends with its owner component (destroyed, or its object deactivated) or when
// stopped.
//
// g++ 12 may destroy a temporary in a co_await operand twice: name a lambda with non-trivial
// captures before awaiting it (auto ready = [p] {...}; co_await Until(ready);).

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (Emscripten 3.1) has coroutines under their draft names.
#include <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
#endif
}  // namespace coro

namespace detail {

// What the innermost running coroutine of one started task waits for.
struct TaskState {
  enum class Wait { kNone, kFrame, kSeconds, kUntil };
  Wait wait = Wait::kNone;
  long long since_frame = 0;
  double since_clock = 0;
  double seconds = 0;
  std::function<bool()> until;
  coro::coroutine_handle<> leaf;
  bool done = false;
  std::exception_ptr error;
};

// The clock of the task runner that is stepping or starting tasks right now.
struct TaskClock {
  long long frame = 0;
  double clock = 0;
};
TaskClock& CurrentTaskClock();

}  // namespace detail

class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::shared_ptr<detail::TaskState> state;
    coro::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
#ifdef __EMSCRIPTEN__
    // The browser build waits for the page through Asyncify, which cannot carry tail calls, so a
    // finished task resumes its awaiter by a plain call; one that finished while its awaiter was
    // still starting it lets the awaiter go on by itself (see Task::await_suspend).
    bool runningInline = false;
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          if (!p.runningInline) p.continuation.resume();
          return;
        }
        if (p.state) {
          p.state->done = true;
          p.state->error = p.error;
        }
      }
      void await_resume() noexcept {}
    };
#else
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) {
          p.state->done = true;
          p.state->error = p.error;
        }
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
#endif
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
#ifdef __EMSCRIPTEN__
  bool await_suspend(Handle parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    handle_.promise().runningInline = true;
    handle_.resume();
    if (handle_.done()) return false;  // finished at once: the awaiter goes on
    handle_.promise().runningInline = false;
    return true;
  }
#else
  coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
  }
#endif
  void await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  static TaskState& Arm(Task::Handle h) {
    auto& s = *h.promise().state;
    s.leaf = h;
    s.since_frame = CurrentTaskClock().frame;
    s.since_clock = CurrentTaskClock().clock;
    return s;
  }
};
}  // namespace detail

struct NextFrame : detail::WaitBase {
  void await_suspend(Task::Handle h) const { Arm(h).wait = detail::TaskState::Wait::kFrame; }
};

struct Seconds : detail::WaitBase {
  explicit Seconds(double s) : seconds(s) {}
  void await_suspend(Task::Handle h) const {
    auto& s = Arm(h);
    s.wait = detail::TaskState::Wait::kSeconds;
    s.seconds = seconds;
  }
  double seconds;
};

struct Until : detail::WaitBase {
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  void await_suspend(Task::Handle h) {
    auto& s = Arm(h);
    s.wait = detail::TaskState::Wait::kUntil;
    s.until = std::move(pred);
  }
  std::function<bool()> pred;
};

// Waits while `pred` holds.
inline Until While(std::function<bool()> pred) {
  return Until([p = std::move(pred)] { return !p(); });
}

}  // namespace engine
