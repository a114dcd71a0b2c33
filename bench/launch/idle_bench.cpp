// What a screen costs while nothing on it moves, as whole processes of the game.
//
//   bench_idle [--seconds 60] [--window-seconds 20] [--game PATH]
//
// The idle lobby, headless: a new player signs in, gives up the prologue and waits in the lobby.
// One launch leaves a second after the lobby shows, another stays `seconds` longer; the second's
// CPU less the first's is what the lobby cost while it waited. The still title in a real window:
// the same with the title and its sign-in dialog, in a window on an X display (DISPLAY, or an
// Xvfb the bench starts when it is installed). The game's own count of the frames it drew and of
// the frame slots that passed shows how many it left out.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bench/launch/game_process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kToLobby =
    "wait-for UITestAccount/Window/Row0 60\n"
    "tap UIPrivacyPopup/Window/Age/Field\n"
    "wait-for UIAgePopup/Window/Scroll/Grid/Age16 5\n"
    "tap UIAgePopup/Window/Scroll/Grid/Age16\n"
    "wait 1\n"
    "tap UIPrivacyPopup/Window/Continue\n"
    "wait 1\n"
    "tap UITestAccount/Window/Row0\n"
    "wait-for UIScript/Box/BG 60\n"
    "tap UIScriptOption/GiveUp/Button\n"
    "wait-for UIPopup/Window/YesNo/Yes 10\n"
    "tap UIPopup/Window/YesNo/Yes\n"
    "wait-for UILobby/Pages/Row/UI/Play 60\n"
    "wait 1\n";
constexpr const char* kToTitle =
    "wait-for UITestAccount/Window/Row0 60\n"
    "wait 1\n";

// "stopped after N frames in M frame slots" from the game's log.
std::string FrameCount(const std::string& output) {
  std::smatch m;
  static const std::regex re("stopped after ([0-9]+) frames in ([0-9]+) frame slots");
  if (!std::regex_search(output, m, re)) return "frames not reported";
  return m[1].str() + " frames in " + m[2].str() + " slots";
}

struct Pair {
  double cpu = -1;  // the longer run's CPU less the shorter's
  std::string frames;
};

// Two launches on fresh installs, `seconds` apart in how long they wait at the end.
Pair Measure(const std::string& game, const fs::path& dir, const std::string& script, double seconds,
             const std::string& display) {
  Pair p;
  std::vector<vt_bench::Run> runs;
  for (int i = 0; i < 2; ++i) {
    const fs::path home = dir / ("run" + std::to_string(i));
    fs::create_directories(home);
    const fs::path file = home / "idle.play";
    std::ofstream(file) << script << (i == 1 ? "wait " + std::to_string(seconds) + "\n" : "");
    const vt_bench::Run r = vt_bench::Launch{game, home, {"--play", file.string()}, display, {}}();
    if (r.status != 0) {
      std::cerr << "the game failed (exit " << r.status << ")\n" << r.output;
      return p;
    }
    runs.push_back(r);
  }
  p.cpu = runs[1].cpuSeconds - runs[0].cpuSeconds;
  p.frames = FrameCount(runs[0].output) + " / " + FrameCount(runs[1].output);
  return p;
}

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Starts Xvfb on a display nobody uses; its process id, or -1.
pid_t StartXvfb(std::string& display) {
  for (int n = 90; n < 120; ++n) {
    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
        fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    display = ":" + std::to_string(n);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return pid;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"CPU of still screens, whole process"};
  double seconds = 60;
  double windowSeconds = 20;
  std::string game = VT_GAME;
  cli.add_option("--seconds", seconds, "How long the lobby waits")->check(CLI::PositiveNumber);
  cli.add_option("--window-seconds", windowSeconds, "How long the title waits in a window (0: not measured)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--game", game, "The veridane binary");
  CLI11_PARSE(cli, argc, argv);

  char tmpl[] = "/tmp/vt-bench-idle-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path dir = tmpl;
  int status = 0;

  std::cout << "idle lobby, headless, " << seconds << " s ...\n" << std::flush;
  const Pair lobby = Measure(game, dir / "lobby", kToLobby, seconds, "");
  if (lobby.cpu < 0) {
    status = 1;
  } else {
    std::printf("idle lobby: %.3f s cpu in %.0f s = %.2f %% of a core (aim 1 %%); %s\n", lobby.cpu, seconds,
                100 * lobby.cpu / seconds, lobby.frames.c_str());
  }

  if (windowSeconds > 0) {
    std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    pid_t xvfb = -1;
    if (display.empty() && HaveXvfb()) xvfb = StartXvfb(display);
    if (display.empty()) {
      std::cout << "still title in a window: no X display and no Xvfb (Debian package xvfb); not measured\n";
    } else {
      std::cout << "still title in a window on " << display << ", " << windowSeconds << " s ...\n"
                << std::flush;
      const Pair title = Measure(game, dir / "title", kToTitle, windowSeconds, display);
      if (title.cpu < 0) {
        status = 1;
      } else {
        std::printf("still title in a window: %.3f s cpu in %.0f s = %.2f %% of a core (aim 5 %%); %s\n",
                    title.cpu, windowSeconds, 100 * title.cpu / windowSeconds, title.frames.c_str());
      }
    }
    if (xvfb > 0) {
      ::kill(xvfb, SIGTERM);
      ::waitpid(xvfb, nullptr, 0);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}
