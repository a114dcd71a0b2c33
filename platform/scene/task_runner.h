#pragma once
// Runs the started tasks of one scene, once a frame.

#include <cstdint>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/task.h"

namespace engine {

class Component;
using TaskId = std::uint64_t;

class TaskRunner {
 public:
  TaskRunner() = default;
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;
  ~TaskRunner();

  // Advances the task clock; call once at the start of a frame.
  void BeginFrame(double dt);
  // Starts `task` owned by `owner`, running it up to its first wait. Returns 0 if it already ended.
  TaskId Start(Task task, Component* owner);
  // Resumes every task whose wait is over.
  void Step();
  void Stop(TaskId id);
  void StopAll(const Component* owner);
  [[nodiscard]] bool IsRunning(TaskId id) const;
  [[nodiscard]] std::size_t Count() const;
  [[nodiscard]] long long frame() const { return clock_.frame; }
  // How soon the running tasks want a frame: 0 for one that waits a frame or a condition, else
  // the game seconds until the first timed wait ends; infinity when none runs.
  [[nodiscard]] double NextDue() const;
  // How many tasks the last Step resumed.
  [[nodiscard]] std::size_t lastResumed() const { return resumed_; }

 private:
  struct Entry {
    TaskId id = 0;
    Task::Handle root;
    std::shared_ptr<detail::TaskState> state;
    Ref<Component> owner;
    const Component* owner_key = nullptr;
    bool stopped = false;
  };
  bool Ready(const Entry& e) const;
  void Resume(Entry& e);
  void Sweep();

  detail::TaskClock clock_;
  std::vector<Entry> entries_;
  TaskId next_id_ = 1;
  int depth_ = 0;
  std::size_t resumed_ = 0;  // nesting of Step/Start, so entries are only erased at the outermost level
};

}  // namespace engine
