#pragma once
// The app: one scene and the frame loop.
//
// Tick(dt) runs one frame in this order: time advances, the input snapshot is taken, focus and pause
// changes are delivered, enabled components on active objects update (Start, Update, LateUpdate),
// step-wise tasks resume, worker completions run on this thread, destruction asked for during the
// frame happens, then the frame is drawn. What the frame leaves waiting (see FrameDemand) says
// when the next one is wanted.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/scene/scene.h"

namespace engine {

class App {
 public:
  App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  static App* Current();

  [[nodiscard]] Scene& scene() { return *scene_; }

  // One frame of `dt` seconds of game time; real time advances by `real_dt` (default: dt).
  void Tick(double dt);
  void Tick(double dt, double real_dt);

  // Any thread: focus and pause changes reach components at the next frame.
  void PostFocus(bool focused);
  void PostPause(bool paused);

  // Drawing is the renderer's; the app only says when.
  void SetDrawer(std::function<void()> draw) { draw_ = std::move(draw); }

  void Quit() { quit_ = true; }
  [[nodiscard]] bool quitRequested() const { return quit_; }

 private:
  std::unique_ptr<Scene> scene_;
  std::function<void()> draw_;
  std::mutex mutex_;
  std::vector<std::pair<bool, bool>> lifecycle_;  // (is_focus, value) in arrival order
  std::atomic<bool> quit_{false};
  App* previous_ = nullptr;
  Scene* previous_scene_ = nullptr;
};

}  // namespace engine
