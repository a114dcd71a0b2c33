// A returning, signed-in player with cached content and the embedded backend: from launching the
// game to the first typed character of the first line of the next episode.
//
//   bench_first_line [--runs 5] [--time-scale 50] [--game PATH]
//
// Once, on a fresh data folder, the end-to-end script prologue_to_lobby.play signs a new player in
// and plays the prologue through, so the play button opens scene 1 with its entry card. Then each run
// launches the game on that folder with next.play (open the next episode from the lobby) and
// --exit-at-first-line, and measures the whole process: wall time, user + system CPU and peak resident
// memory. The time scale shortens the fixed waits of the screens (logo, fades, typing); headless frames run
// back to back and draw offscreen as a window's do, so what remains is the game's own work.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/launch/game_process.h"

namespace {

namespace fs = std::filesystem;
using vt_bench::Median;
using vt_bench::Run;

// Runs the game headless on the data folder under `home`.
Run Launch(const std::string& game, const fs::path& home, const std::vector<std::string>& args) {
  return vt_bench::Launch{game, home, args, {}, {}}();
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
    std::printf(
        "run %d: to the first line %.3f s wall; whole process %.3f s wall, %.3f s cpu, %.1f MiB peak (%s)\n",
        i + 1, r.firstLineSeconds, r.wallSeconds, r.cpuSeconds, r.peakMiB, report.c_str());
    wall.push_back(r.firstLineSeconds);
    cpu.push_back(Figure(report, "cpu "));
    peak.push_back(Figure(report, "peak "));
    whole.push_back(r.wallSeconds);
  }
  std::printf(
      "median of %d, launch to the first line: wall %.3f s (aim 0.15), cpu %.3f s (aim 0.15), peak %.0f MiB "
      "(aim 120); whole process with shutdown %.3f s\n",
      runs, Median(wall), Median(cpu), Median(peak), Median(whole));
  std::error_code ec;
  fs::remove_all(home, ec);
  return 0;
}
