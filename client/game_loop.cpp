#include "client/game_loop.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "client/app/composition.h"
#include "client/app/backend_choice.h"
#include "client/bridges/bridge_services.h"
#include "client/content/download_packets.h"
#include "client/core/game_manager.h"
#include "client/net/firebase_manager.h"
#include "client/net/records_check.h"
#include "client/player_script.h"
#include "client/gallery_samples.h"
#include "client/screen_gallery.h"
#include "client/vn/ui_typing_talk_box.h"
#include "platform/app/app.h"
#include "platform/app/device.h"
#include "platform/app/frame_demand.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/window.h"
#include "platform/storage/folders.h"
#include "platform/templates/templates.h"

namespace veridane {
namespace {
// The plain background until screens exist: the game's deep night blue.
constexpr engine::Color kBackground = engine::Color::FromRgba8(0x16, 0x1A, 0x2E);
// The launch scene: UI root, camera, audio channels and the start-up object, whose creation starts
// the game.
constexpr const char* kLaunchScene = "Scenes/Main";
}  // namespace

int RunGallery(const std::filesystem::path& dir) {
  AddGallerySamples();
  const GalleryReport report = ScreenGallery::Render(dir);
  for (const auto& f : report.failures) std::cerr << "veridane: gallery: " << f << "\n";
  std::cout << "veridane: gallery: " << report.rendered.size() << " screens drawn into " << dir.string()
            << "\n";
  return report.failures.empty() ? 0 : 1;
}

namespace {
// Whether a showing talk box has typed something. Asked every frame, so the scene is searched for
// talk boxes again only when components were added since the last search.
class FirstLineWatch {
 public:
  bool Shown(engine::Scene& scene) {
    if (scene.componentsAttached() != searched_) {
      searched_ = scene.componentsAttached();
      boxes_.clear();
      for (Vantor::UITypingTalkBox* box : scene.FindObjectsOfType<Vantor::UITypingTalkBox>(true)) {
        boxes_.emplace_back(box);
      }
    }
    for (const auto& box : boxes_) {
      if (box && box->gameObject().activeInHierarchy() && !box->PrintText().empty()) return true;
    }
    return false;
  }

 private:
  std::uint64_t searched_ = ~std::uint64_t{0};
  std::vector<engine::Ref<Vantor::UITypingTalkBox>> boxes_;
};

}  // namespace

int RunGame(const LaunchOptions& options) {
  // Headless runs play sound into the silent driver rather than probing for a sound card.
  if (options.headless)
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe): before any thread
  if (options.dataDir) engine::Folders::SetPersistentData(*options.dataDir);
  if (options.gallery) return RunGallery(*options.gallery);
  {
    engine::BackendSettings backend;
    std::string error;
    if (!ChooseBackend({options.backendUrl, options.apiKey}, engine::Folders::persistentData(), backend, error)) {
      std::cerr << "veridane: " << error << "\n";
      return 2;
    }
    if (!backend.backend_url.empty()) std::cerr << "veridane: playing against " << backend.backend_url << "\n";
    // The embedded backend checks purchases, ad rewards and offerwall credits with the desktop
    // services' public keys.
    backend.store_public_key = Vantor::BridgeServices::Instance().DesktopStore().PublicKey;
    backend.ad_public_key = Vantor::BridgeServices::Instance().Desktop().AdRewardPublicKey;
    backend.offerwall_public_key = Vantor::BridgeServices::Instance().Desktop().OfferwallPublicKey;
    Vantor::FirebaseManager::SetBackendSettings(std::move(backend));
  }
  std::optional<PlayerScript> script;
  if (options.play) {
    std::string error;
    script = PlayerScript::Load(*options.play, error);
    if (!script) {
      std::cerr << "veridane: " << error << "\n";
      return 2;
    }
  }
  engine::App app;
  engine::FrameRenderer renderer;
  renderer.background = kBackground;
  engine::Device::info().systemLanguage = engine::Device::LanguageFromEnvironment();
  engine::Device::info().appVersion = VT_VERSION;

  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    std::string error;
    window = engine::Window::Open("Veridane", error);
    if (!window) {
      std::cerr << "veridane: cannot open a window (" << error << "); use --headless to run without one\n";
      return 1;
    }
  }
  // Headless runs draw too, offscreen, so they cost what a player's screen costs.
  app.SetDrawer([&] {
    renderer.Draw(app.scene());
    // What changed may go on changing: one more frame shows whether it settled.
    if (renderer.changed()) engine::FrameDemand::NextFrame();
    if (window) window->Present(renderer);
  });

  ComposeGame();
  if (engine::Templates::Instantiate(kLaunchScene) == nullptr) {
    std::cerr << "veridane: cannot load the launch scene " << kLaunchScene << "\n";
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const auto launched = Clock::now();
  long long frame = 0;
  int status = 0;
  bool firstLine = false;
  FirstLineWatch firstLineWatch;
  // Ends the run at the first typed character when asked, and says when it came.
  const auto checkFirstLine = [&] {
    if (!options.exitAtFirstLine || firstLine || !firstLineWatch.Shown(app.scene())) return;
    firstLine = true;
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const double cpu = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
                       static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
    std::cout << "veridane: first line after " << frame << " frames, " << engine::Time::time()
              << " s of game time, " << std::chrono::duration<double>(Clock::now() - launched).count()
              << " s of real time in the loop, cpu " << cpu << " s, peak " << self.ru_maxrss / 1024 << " MiB"
              << std::endl;
    app.Quit();
  };
  const double scale = options.timeScale > 0 ? options.timeScale : 1.0;
  // Frames come in slots of the target frame time, and a slot in which nothing is wanted passes
  // without one (see FramePacer). Headless frames and a script's take their slots' game time, so
  // N slots are N/fps seconds of it; a window's take the real time between them (a stall counts
  // at most a quarter second, a wait for something to happen all of it).
  const auto fps = [] { return std::max(1, engine::Time::targetFrameRate()); };
  engine::FramePacer::Settings pace;
  pace.slotGame = scale / fps();
  pace.slotReal = 1.0 / fps();
  pace.fast = options.fast && (script || !window);
  // Fast slots run back to back while the game's own work is all there is; while it waits on work
  // outside (a request, a bundle on a worker), which takes real time, they come at the frame rate
  // of a device whose clock runs `scale` times faster.
  pace.busy = [] {
    return engine::HttpClient::Shared().InFlight() > 0 || Vantor::PacketsWaitingOnWork() > 0;
  };
  pace.busySlotReal = 1.0 / (fps() * scale);
  pace.frame = [&](double game, double real) {
    if (window) window->PumpEvents(app);
    double dt = game;
    if (window && !script && frame > 0)
      dt = (game > 1.5 * scale / fps() ? real : std::min(real, 0.25)) * scale;
    app.Tick(dt, real);
    ++frame;
    checkFirstLine();
  };
  if (window) pace.wait = [&](double seconds) { return window->WaitEvents(seconds); };
  engine::FramePacer pacer(pace);
  const auto quit = [&] {
    pacer.settings().slotReal = 1.0 / fps();
    if (!script) pacer.settings().slotGame = scale / fps();
    return app.quitRequested();
  };
  if (script) {
    // The script drives the frames; a window still shows them.
    PlayerScript::Driver driver;
    driver.renderer = &renderer;
    driver.frameTime = scale / fps();
    driver.screenshotDir = options.play->parent_path();
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before the script runs
    if (const char* runner = std::getenv("VT_PLAY_RUNNER_DIR"); runner != nullptr) driver.runnerDir = runner;
    // The screen on top is the registry's top layer, as the game itself sees it.
    driver.topScreen = [] {
      if (Vantor::GameManager* gm = Vantor::GameManager::Existing()) {
        if (Vantor::VtLayer* top = gm->GetTopLayer()) return top->gameObject().name();
      }
      return PlayerScript::DefaultTopScreen();
    };
    driver.compareRecords = Vantor::CompareWithFreshGetAll;
    driver.frames = [&](int n) {
      pacer.settings().slotGame = driver.frameTime;
      pacer.Run(n, quit);
    };
    if (const std::string failure = script->Run(app, driver); !failure.empty() && !firstLine) {
      std::cerr << "veridane: player script failed at " << failure << "\n";
      status = 1;
    }
  } else {
    pacer.Run(options.frames ? *options.frames : engine::FramePacer::kForever, quit);
  }
  if (options.screenshot) {
    renderer.Draw(app.scene());
    std::string error;
    if (!renderer.SavePng(*options.screenshot, error)) {
      std::cerr << "veridane: cannot write the screenshot " << options.screenshot->string() << ": " << error
                << "\n";
      return 1;
    }
  }
  engine::LogInfo("veridane: stopped after {} frames in {} frame slots", frame, pacer.slotsPassed());
  if (options.exitAtFirstLine && !firstLine) {
    std::cerr << "veridane: no line was shown\n";
    return 1;
  }
  return status;
}

}  // namespace veridane
