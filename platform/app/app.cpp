#include "platform/app/app.h"

#include "platform/app/dispatcher.h"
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
}

App::~App() {
  scene_->Clear();
  Dispatcher::Reset();
  Scene::SetCurrent(previous_scene_ == scene_.get() ? nullptr : previous_scene_);
  g_app = previous_;
}

App* App::Current() { return g_app; }

void App::PostFocus(bool focused) {
  std::lock_guard lock(mutex_);
  lifecycle_.emplace_back(true, focused);
}

void App::PostPause(bool paused) {
  std::lock_guard lock(mutex_);
  lifecycle_.emplace_back(false, paused);
}

void App::Tick(double dt) { Tick(dt, dt); }

void App::Tick(double dt, double real_dt) {
  Time::Advance(dt, real_dt);
  scene_->BeginFrame(dt);
  Input::TakeSnapshot();
  std::vector<std::pair<bool, bool>> changes;
  {
    std::lock_guard lock(mutex_);
    changes.swap(lifecycle_);
  }
  for (auto [is_focus, value] : changes) {
    if (is_focus) {
      scene_->SendFocus(value);
    } else {
      scene_->SendPause(value);
    }
  }
  scene_->UpdateComponents();
  scene_->StepTasks();
  Dispatcher::Drain();
  scene_->FlushDestroyed();
  if (draw_) draw_();
}

}  // namespace engine
