// One frame of the script screen, update and draw, headless: the story director plays the demo's
// prologue in auto mode over the build's built-in bundles (background, standing character, the
// talk box typing its line with voice), and every iteration is one 1/60 s frame drawn as the game
// draws it: only what changed since the frame before. The CPU time per iteration is the figure
// (aim at 5 ms or less), and the median CPU time of the frames that came while a line typed
// (typing_frame_ms, aim at 0.5 ms or less; typing_frame_mean_ms their mean), and of those among
// them that drew something (typing_drawn_frame_ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <numeric>
#include <vector>

#include "client/core/game_manager.h"
#include "client/data/data_manager.h"
#include "client/story/script_manager.h"
#include "client/vn/ui_entry_popup.h"
#include "client/vn/ui_typing_talk_box.h"
#include "platform/app/app.h"
#include "platform/app/disposers.h"
#include "platform/render/frame_renderer.h"
#include "tools/common/folder_bundles.h"
#include "tools/common/game_stage.h"

using namespace Vantor;

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct ScriptScreen {
  engine::App app;
  vt_tools::FolderBundles bundles;
  engine::FrameRenderer renderer;

  ScriptScreen() {
    vt_tools::SetUpGameStage(app);
    DataManager::Instance().Initialization();
    ScriptManager::Instance().Initialization();
  }
  ~ScriptScreen() { engine::Disposers::DisposeAll(); }
  ScriptScreen(const ScriptScreen&) = delete;
  ScriptScreen& operator=(const ScriptScreen&) = delete;

  // The prologue from its first line, past the entry card, typing on its own.
  bool Start() {
    ScriptManager& director = ScriptManager::Instance();
    if (!director.PlayMainStory()) return false;
    for (int i = 0; i < 600; ++i) {
      Frame();
      if (auto* card = GameManager::Instance().GetObject<UIEntryPopup>();
          card != nullptr && card->gameObject().activeInHierarchy()) {
        card->EndCallback();
        break;
      }
    }
    director.SetAuto(kAUTO::Auto);
    return true;
  }
  void Frame() {
    app.Tick(1.0 / 60.0);
    renderer.Draw(app.scene());
  }
  [[nodiscard]] bool Typing() {
    for (auto* box : app.scene().FindObjectsOfType<UITypingTalkBox>()) {
      if (box->IsTyping()) return true;
    }
    return false;
  }
};

void BM_ScriptScreenFrame(benchmark::State& state) {
  ScriptScreen screen;
  if (!screen.Start()) {
    state.SkipWithError("the demo's prologue did not start (is the demo packed into the built-in folder?)");
    return;
  }
  long long typingFrames = 0;
  std::vector<double> typingCpu;
  std::vector<double> typedCpu;  // the typing frames that drew something
  for (auto _ : state) {
    const bool typing = screen.Typing();
    const double before = ThreadCpuSeconds();
    screen.Frame();
    if (typing) {
      typingCpu.push_back(ThreadCpuSeconds() - before);
      if (screen.renderer.changed()) typedCpu.push_back(typingCpu.back());
    }
    if (screen.Typing()) ++typingFrames;
    if (!ScriptManager::Instance().IsPlay()) {
      state.PauseTiming();
      screen.Start();
      state.ResumeTiming();
    }
  }
  // VT_BENCH_SHOT=FILE keeps the last frame, to see what was measured.
  if (const char* shot = std::getenv("VT_BENCH_SHOT")) {
    std::string error;
    if (!screen.renderer.SavePng(shot, error)) std::cerr << shot << ": " << error << "\n";
  }
  state.counters["typing_share"] =
      static_cast<double>(typingFrames) / static_cast<double>(state.iterations());
  const auto median_ms = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : 1000 * v[v.size() / 2];
  };
  state.counters["typing_frame_ms"] = median_ms(typingCpu);
  // The mean, as the browser's figure of the same frames is one (bench/web).
  state.counters["typing_frame_mean_ms"] =
      typingCpu.empty() ? 0.0
                        : 1000 * std::accumulate(typingCpu.begin(), typingCpu.end(), 0.0) /
                              static_cast<double>(typingCpu.size());
  state.counters["typing_drawn_frame_ms"] = median_ms(typedCpu);
  state.counters["typing_drawn_share"] =
      typingCpu.empty() ? 0.0 : static_cast<double>(typedCpu.size()) / static_cast<double>(typingCpu.size());
}
BENCHMARK(BM_ScriptScreenFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe): before any thread
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
