#include "platform/scene/task_runner.h"

#include <algorithm>
#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/log/log.h"

namespace engine {

namespace detail {
namespace {
TaskClock g_default_clock;
TaskClock* g_clock = &g_default_clock;
}  // namespace
TaskClock& CurrentTaskClock() { return *g_clock; }
}  // namespace detail

namespace {
// Points the awaiters at this runner's clock while it starts or resumes a task.
class ClockScope {
 public:
  explicit ClockScope(detail::TaskClock* c) : prev_(detail::g_clock) { detail::g_clock = c; }
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;
  ~ClockScope() { detail::g_clock = prev_; }

 private:
  detail::TaskClock* prev_;
};
constexpr double kEpsilon = 1e-6;
}  // namespace

TaskRunner::~TaskRunner() {
  for (auto& e : entries_) {
    if (e.root) e.root.destroy();
  }
}

void TaskRunner::BeginFrame(double dt) {
  ++clock_.frame;
  clock_.clock += dt;
}

TaskId TaskRunner::Start(Task task, Component* owner) {
  if (!task.valid()) return 0;
  Entry e;
  e.id = next_id_++;
  e.root = task.Release();
  e.state = std::make_shared<detail::TaskState>();
  e.root.promise().state = e.state;
  e.state->leaf = e.root;
  e.owner = owner;
  e.owner_key = owner;
  entries_.push_back(std::move(e));
  const TaskId id = entries_.back().id;
  ++depth_;
  // Index may move if the task starts others, so resume through a copy of what it needs.
  Resume(entries_.back());
  --depth_;
  if (depth_ == 0) Sweep();
  return IsRunning(id) ? id : 0;
}

bool TaskRunner::Ready(const Entry& e) const {
  const auto& s = *e.state;
  if (s.since_frame >= clock_.frame) return false;
  switch (s.wait) {
    case detail::TaskState::Wait::kNone:
    case detail::TaskState::Wait::kFrame:
      return true;
    case detail::TaskState::Wait::kSeconds:
      return clock_.clock - s.since_clock + kEpsilon >= s.seconds;
    case detail::TaskState::Wait::kUntil:
      return !s.until || s.until();
  }
  return false;
}

void TaskRunner::Resume(Entry& e) {
  ClockScope scope(&clock_);
  auto state = e.state;  // the entry may move while the task runs
  const TaskId id = e.id;
  state->wait = detail::TaskState::Wait::kNone;
  state->until = nullptr;
  state->leaf.resume();
  if (state->done) {
    if (state->error) {
      try {
        std::rethrow_exception(state->error);
      } catch (const std::exception& ex) {
        LogError("task {} ended with an error: {}", id, ex.what());
      } catch (...) {
        LogError("task {} ended with an unknown error", id);
      }
    }
    for (auto& x : entries_) {
      if (x.id == id) x.stopped = true;
    }
  }
}

void TaskRunner::Step() {
  ++depth_;
  resumed_ = 0;
  // Tasks started during this step run their first part at once and wait for a later frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (entries_[i].stopped) continue;
    Component* owner = entries_[i].owner.get();
    if (entries_[i].owner_key != nullptr && (owner == nullptr || !owner->gameObject().activeInHierarchy())) {
      entries_[i].stopped = true;
      continue;
    }
    if (Ready(entries_[i])) {
      ++resumed_;
      Resume(entries_[i]);
    }
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

double TaskRunner::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Entry& e : entries_) {
    if (e.stopped || e.state->done) continue;
    if (e.state->wait != detail::TaskState::Wait::kSeconds) return 0;
    const double left = e.state->seconds - (clock_.clock - e.state->since_clock) - kEpsilon;
    due = std::min(due, std::max(left, 0.0));
  }
  return due;
}

void TaskRunner::Sweep() {
  for (auto& e : entries_) {
    if (e.stopped && e.root) {
      e.root.destroy();
      e.root = {};
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

void TaskRunner::Stop(TaskId id) {
  for (auto& e : entries_) {
    if (e.id == id) e.stopped = true;
  }
  if (depth_ == 0) Sweep();
}

void TaskRunner::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e.owner_key == owner) e.stopped = true;
  }
  if (depth_ == 0) Sweep();
}

bool TaskRunner::IsRunning(TaskId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id && !e.stopped; });
}

std::size_t TaskRunner::Count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace engine
