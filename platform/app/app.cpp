/*
 * Ties one scene to the process-wide clock, input, dispatcher and frame demand. Constructing an
 * App makes it and its scene current and resets that shared state; destroying it puts the previous
 * pair back, so nested Apps must end in reverse order. Posted focus and pause changes wait in a
 * locked list until Tick takes them.
 */
#include "platform/app/app.h"

#include "platform/app/dispatcher.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/app/time.h"

namespace engine {
namespace {
App* g_app = nullptr;
}  // namespace

App::App() : scene_(std::make_unique<Scene>()), previous_(g_app), previous_scene_(Scene::Current()) {
  g_app = this;
  Scene::SetCurrent(scene_.get());
  Time::Reset();
  Input::Reset();
  Dispatcher::Reset();
  FrameDemand::Reset();
}

App::~App() {
  scene_->Clear();
  // Comes after Clear so that completions posted during the teardown are dropped too.
  Dispatcher::Reset();
  Scene::SetCurrent(previous_scene_ == scene_.get() ? nullptr : previous_scene_);
  g_app = previous_;
}

App* App::Current() { return g_app; }

void App::PostFocus(bool focused) {
  {
    std::lock_guard lock(mutex_);
    lifecycle_.emplace_back(true, focused);
  }
  FrameDemand::Signal();
}

void App::PostPause(bool paused) {
  {
    std::lock_guard lock(mutex_);
    lifecycle_.emplace_back(false, paused);
  }
  FrameDemand::Signal();
}

void App::Tick(double dt) { Tick(dt, dt); }

void App::Tick(double dt, double real_dt) {
  Time::Advance(dt, real_dt);
  scene_->BeginFrame(dt);
  // Whatever this frame handles may set up work that the next frame's updates pick up.
  bool eventful = Input::TakeSnapshot();
  std::vector<std::pair<bool, bool>> changes;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so handlers run without the lock; one that posts again cannot deadlock and is
    // heard next frame.
    changes.swap(lifecycle_);
  }
  eventful = eventful || !changes.empty();
  for (auto [is_focus, value] : changes) {
    if (is_focus) {
      scene_->SendFocus(value);
    } else {
      scene_->SendPause(value);
    }
  }
  scene_->UpdateComponents();
  scene_->StepTasks();
  eventful = scene_->tasks().lastResumed() > 0 || eventful;
  // Drain stands left of the ||, so it runs even when the frame is already eventful.
  eventful = Dispatcher::Drain() > 0 || eventful;
  scene_->FlushDestroyed();
  if (draw_) draw_();
  // Waiting tasks and components that have yet to start want frames of their own.
  const double due = scene_->tasks().NextDue();
  // In a quiet frame, a due time of 2.0 books a timer two seconds ahead, 0 asks for the next
  // frame, and kNever books nothing.
  if (eventful || due <= 0 || scene_->HasUnstarted()) {
    FrameDemand::NextFrame();
  } else if (due < FrameDemand::kNever) {
    FrameDemand::In(due);
  }
}

}  // namespace engine
