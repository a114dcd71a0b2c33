#pragma once
// Runs the game as a whole process and measures it: wall time, user + system CPU (of the game
// and anything it waited for), peak resident memory, and what it printed.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vt_bench {

namespace fs = std::filesystem;

struct Run {
  int status = -1;
  double firstLineSeconds = -1;  // wall time from launch to the game's first-line report
  double wallSeconds = 0;        // the whole process, shutdown included
  double cpuSeconds = 0;
  double peakMiB = 0;
  std::string output;  // stdout and stderr
};

inline double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

struct Launch {
  std::string game;
  fs::path home;  // data and cache folders go here
  std::vector<std::string> args;
  // Without a display the game runs headless; with one it opens its window there.
  std::string display;
  std::vector<std::pair<std::string, std::string>> env;

  [[nodiscard]] Run operator()() const {
    Run run;
    std::array<int, 2> out{};
    if (::pipe(out.data()) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      const std::string cache = (home / "cache").string();
      ::setenv("VT_CACHE_DIR", cache.c_str(), 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (display.empty()) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      } else {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
      }
      for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
      std::vector<std::string> all = {game, "--data-dir", (home / "data").string()};
      if (display.empty()) all.emplace_back("--headless");
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(game.c_str(), argv.data());
      std::perror("execv");
      ::_exit(127);
    }
    ::close(out[1]);
    std::array<char, 4096> buf{};
    for (ssize_t n = 0; (n = ::read(out[0], buf.data(), buf.size())) > 0;) {
      run.output.append(buf.data(), static_cast<std::size_t>(n));
      if (run.firstLineSeconds < 0 && run.output.find("veridane: first line") != std::string::npos) {
        run.firstLineSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
  }
};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace vt_bench
