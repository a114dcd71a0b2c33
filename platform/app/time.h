#pragma once
// Time as the game sees it: the frame delta, game time, real time since start-up, the target frame
// rate and the screen-sleep flag. The frame loop is the only writer; nothing in the game reads a
// wall clock except through here.

namespace engine {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(state().delta); }
  static double time() { return state().time; }
  static double realtimeSinceStartup() { return state().realtime; }
  // Game time as the last frame left it, readable from any thread (a backend's worker, say).
  static double timeFromAnyThread();
  static long long frameCount() { return state().frames; }
  static int targetFrameRate() { return state().target_fps; }
  static void SetTargetFrameRate(int fps) { state().target_fps = fps; }
  // Whether the screen may dim and sleep while the game runs.
  static bool screenSleep() { return state().screen_sleep; }
  static void SetScreenSleep(bool allowed) { state().screen_sleep = allowed; }

  // Frame loop only.
  static void Advance(double dt, double real_dt);
  static void Reset();

 private:
  struct State {
    double delta = 0;
    double time = 0;
    double realtime = 0;
    long long frames = 0;
    int target_fps = 60;
    bool screen_sleep = true;
  };
  static State& state();
};

}  // namespace engine
