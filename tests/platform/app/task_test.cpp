/*
 * Checks when tasks owned by a component start, wait, resume and end, and where they fall among
 * the other phases of a frame. The tests step frames by hand with Tick or Frames, so every resume
 * can be pinned to an exact frame. Progress is noted in counters or a journal of strings that the
 * task bodies reach by reference or pointer.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/app/dispatcher.h"
#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/scene/scene.h"
#include "platform/log/log.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

// Has no behaviour of its own; a task needs a component as owner.
class Host : public Component {};

using TaskTest = testing::EngineTest;

// Writes through the pointer when it resumes, so the target must outlive the task.
Task WaitThenMark(double seconds, long long* resumed_at) {
  co_await Seconds(seconds);
  *resumed_at = Time::frameCount();
}

TEST_F(TaskTest, HalfSecondWaitResumesOnTheRightFrame) {
  struct Case {
    std::vector<double> frame_times;
    long long expected_frame;  // frame count at which the task resumes
  };
  // The task starts right after frame 1; the frames after it add their times until 0.5 s is reached.
  const std::vector<Case> cases = {
      {std::vector<double>(40, 1.0 / 60.0), 31},  // 30 frames of 1/60 s
      {{0.1, 0.3, 0.05, 0.04, 0.02, 0.2}, 6},     // 0.41 s after frame 5, 0.61 s after frame 6
      {{0.016, 0.5, 0.1}, 2},                     // one long frame covers the whole wait
  };
  for (const auto& c : cases) {
    // Each case needs an empty scene and a frame count from zero, or expected_frame would be off.
    app().scene().Clear();
    Time::Reset();
    SceneObject* o = scene().CreateObject("host");
    auto* host = o->AddComponent<Host>();
    long long resumed = -1;
    bool started = false;
    for (double dt : c.frame_times) {
      app().Tick(dt);
      // Starting after the first Tick leaves that frame's time out of the wait: in the second case
      // 0.1 is skipped and 0.3 + 0.05 + 0.04 + 0.02 gives the 0.41.
      if (!started) {
        host->StartTask(WaitThenMark(0.5, &resumed));
        started = true;
      }
    }
    EXPECT_EQ(resumed, c.expected_frame);
  }
}

TEST_F(TaskTest, WaitsResumeNoEarlierThanTheNextFrameAndNestedTasksRunInline) {
  std::vector<std::string> j;
  auto* host = scene().CreateObject("host")->AddComponent<Host>();
  bool flag = false;
  // A coroutine lambda reaches its captures through the closure object, so inner and outer are
  // named locals that outlive the task.
  auto inner = [&]() -> Task {
    j.push_back("inner-start");
    co_await NextFrame();
    j.push_back("inner-end");
  };
  auto outer = [&]() -> Task {
    j.push_back("outer-start");
    co_await inner();
    j.push_back("after-inner");
    co_await Until([&] { return flag; });
    j.push_back("after-until");
  };
  host->StartTask(outer());
  // StartTask has already run both bodies up to the first wait, before any frame.
  EXPECT_EQ(j, (std::vector<std::string>{"outer-start", "inner-start"}));
  Frames(1);
  // The frame that ends inner also carries outer on to its Until, with no extra frame between.
  EXPECT_EQ(j.back(), "after-inner");
  Frames(3);
  EXPECT_EQ(j.back(), "after-inner");
  flag = true;
  Frames(1);
  EXPECT_EQ(j.back(), "after-until");
  EXPECT_EQ(scene().tasks().Count(), 0U);
}

TEST_F(TaskTest, TaskEndsWithItsOwner) {
  // The loop never returns, so this destructor can run only when the coroutine's frame is
  // destroyed.
  struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
  };
  bool frame_destroyed = false;
  int ticks = 0;
  SceneObject* o = scene().CreateObject("host");
  auto* host = o->AddComponent<Host>();
  auto loop = [&]() -> Task {
    Guard g{&frame_destroyed};
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host->StartTask(loop());
  Frames(3);
  // One step at the start plus one in each of three frames.
  EXPECT_EQ(ticks, 4);
  Destroy(o);
  Frames(1);  // the task still steps in the frame the destruction was asked for
  EXPECT_TRUE(frame_destroyed);
  // Read after the destroying frame, so its last step is already counted.
  const int at_destroy = ticks;
  Frames(3);
  EXPECT_EQ(ticks, at_destroy);
  EXPECT_EQ(scene().tasks().Count(), 0U);
}

TEST_F(TaskTest, DeactivatingTheOwnerOrStoppingEndsTheTask) {
  int ticks = 0;
  SceneObject* o = scene().CreateObject("host");
  auto* host = o->AddComponent<Host>();
  auto loop = [&]() -> Task {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host->StartTask(loop());
  o->SetActive(false);
  Frames(2);
  EXPECT_EQ(ticks, 1);
  o->SetActive(true);
  const TaskId id = host->StartTask(loop());
  Frames(1);
  host->StopTask(id);
  Frames(2);
  // One step from the first task, then one at the second start and one in the frame before
  // StopTask. Reactivating the owner did not revive the first task.
  EXPECT_EQ(ticks, 3);
}

TEST_F(TaskTest, ATaskThatThrowsIsLoggedAndEnds) {
  auto* host = scene().CreateObject("host")->AddComponent<Host>();
  auto bad = []() -> Task {
    // The wait puts the throw inside a frame's step instead of inside StartTask.
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  host->StartTask(bad());
  Frames(2);
  EXPECT_EQ(LogErrorCount(), 1);
  EXPECT_NE(LastLogMessage().find("boom"), std::string::npos);
  EXPECT_EQ(scene().tasks().Count(), 0U);
}

// Records the phase order of one frame.
class Phases : public Component {
 public:
  // The journal is borrowed and must outlive the component, which still writes to it in OnDestroy.
  explicit Phases(std::vector<std::string>* j) : j_(j) {}
  void Update() override { j_->push_back(Input::GetMouseButtonDown() ? "update-pressed" : "update"); }
  void OnApplicationFocus(bool f) override { j_->push_back(f ? "focus" : "unfocus"); }
  void OnDestroy() override { j_->push_back("destroy"); }

 private:
  std::vector<std::string>* j_;
};

TEST_F(TaskTest, FramePhasesRunInOrder) {
  std::vector<std::string> j;
  SceneObject* o = scene().CreateObject("o");
  auto* p = o->AddComponent<Phases>(&j);
  Frames(1);  // Start
  j.clear();
  auto step = [&]() -> Task {
    for (;;) {
      j.emplace_back("task");
      co_await NextFrame();
    }
  };
  p->StartTask(step());
  // Drops the "task" entry that StartTask added by running the first step at once.
  j.clear();
  Input::PostPointerDown({10, 20});
  app().PostFocus(false);
  std::thread worker([&] { Dispatcher::Post([&] { j.emplace_back("dispatch"); }); });
  // Joining before the frame guarantees the post is queued when the frame runs.
  worker.join();
  // Asked for before the frame, yet "destroy" comes last: the object still gets its update and
  // task step.
  Destroy(o);
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"unfocus", "update-pressed", "task", "dispatch", "destroy"}));
}

TEST_F(TaskTest, InputSnapshotFoldsOneFrameOfEvents) {
  Input::PostPointerDown({5, 6});
  Input::PostPointerMove({7, 8});
  Input::PostKey(Key::kBack);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_TRUE(Input::GetBackKeyDown());
  // The later move wins over the position of the press.
  EXPECT_EQ(Input::mousePosition(), (Vec2{7, 8}));
  // A frame without events clears the pressed flags but keeps the held state.
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton()) << "held until released";
  EXPECT_FALSE(Input::GetBackKeyDown());
  Input::PostPointerUp({9, 9});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
}

}  // namespace
}  // namespace engine
