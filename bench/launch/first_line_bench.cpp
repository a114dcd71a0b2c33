// A returning, signed-in player with cached content and the embedded backend: from launching the
// game to the first typed character of the first line of the next episode.
//
//   bench_first_line [--runs 5] [--time-scale 50] [--game PATH]
//
// Once, on a fresh data folder, the end-to-end script prologue_to_lobby.play signs a new player in
// and plays the prologue through, so the play button opens scene 1 with its entry card. Then each run launches the game on that folder with next.play (open the next episode from the
// lobby) and --exit-at-first-line, and measures the whole process: wall time, user + system CPU
// and peak resident memory. The time scale shortens the fixed waits of the screens (logo, fades,
// typing); headless frames run back to back, so what remains is the game's own work.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
  int status = -1;
  double firstLineSeconds = -1;  // wall time from launch to the game's first-line report
  double wallSeconds = 0;        // the whole process, shutdown included
  double cpuSeconds = 0;
  double peakMiB = 0;
  std::string output;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs the game with `args`, its stdout captured, and measures it as a process.
Run Launch(const std::string& game, const fs::path& home, const std::vector<std::string>& args) {
  Run run;
  std::array<int, 2> out{};
  if (::pipe(out.data()) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const std::string cache = (home / "cache").string();
    ::setenv("VT_CACHE_DIR", cache.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> all = {game, "--headless", "--data-dir", (home / "data").string()};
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
      run.firstLineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

// The game's own line: "veridane: first line after N frames, G s of game time, R s of real time in
// the loop, cpu C s, peak P MiB".
std::string FirstLineReport(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("veridane: first line", 0) == 0) return line.substr(10);
  }
  return {};
}

// The number after `key` in the report, or -1.
double Figure(const std::string& report, const std::string& key) {
  const auto at = report.find(key);
  if (at == std::string::npos) return -1;
  try {
    return std::stod(report.substr(at + key.size()));
  } catch (const std::exception&) {
    return -1;
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Launch to the first line of the next episode, whole process"};
  int runs = 5;
  double scale = 50;
  std::string game = VT_GAME;
  std::string scripts = VT_BENCH_SCRIPTS;
  std::string prepare = VT_PREPARE_SCRIPT;
  cli.add_option("--runs", runs, "Measured launches")->check(CLI::PositiveNumber);
  cli.add_option("--time-scale", scale, "How much faster game time runs (shortens the fixed waits)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--game", game, "The veridane binary");
  cli.add_option("--scripts", scripts, "Folder of next.play");
  cli.add_option("--prepare", prepare, "The player script that makes the returning player");
  CLI11_PARSE(cli, argc, argv);

  char tmpl[] = "/tmp/vt-bench-launch-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path home = tmpl;
  std::cout << "preparing a signed-in player who has finished the prologue in " << home.string() << " ...\n";
  const Run prepared = Launch(game, home, {"--play", prepare});
  if (prepared.status != 0) {
    std::cerr << "preparing failed (exit " << prepared.status << ")\n" << prepared.output;
    return 1;
  }

  std::vector<double> wall, cpu, peak, whole;
  const std::string scaleText = std::to_string(scale);
  for (int i = 0; i < runs; ++i) {
    const Run r = Launch(game, home,
                         {"--fast", "--time-scale", scaleText, "--exit-at-first-line", "--play",
                          (fs::path(scripts) / "next.play").string()});
    if (r.status != 0) {
      std::cerr << "run " << i + 1 << " failed (exit " << r.status << ")\n" << r.output;
      return 1;
    }
    const std::string report = FirstLineReport(r.output);
    std::printf("run %d: to the first line %.3f s wall; whole process %.3f s wall, %.3f s cpu, %.1f MiB peak (%s)\n",
                i + 1, r.firstLineSeconds, r.wallSeconds, r.cpuSeconds, r.peakMiB, report.c_str());
    wall.push_back(r.firstLineSeconds);
    cpu.push_back(Figure(report, "cpu "));
    peak.push_back(Figure(report, "peak "));
    whole.push_back(r.wallSeconds);
  }
  std::printf("median of %d, launch to the first line: wall %.3f s (aim 0.4), cpu %.3f s (aim 0.4), peak %.0f MiB "
              "(aim 120); whole process with shutdown %.3f s\n",
              runs, Median(wall), Median(cpu), Median(peak), Median(whole));
  std::error_code ec;
  fs::remove_all(home, ec);
  return 0;
}
