// What the packer costs on a content source, as whole processes: CPU (user and system, all its
// threads) and wall time of a lint, of a full pack into an empty output folder, and of a second
// full pack with nothing changed, which takes every render from the first one's cache.
//
//   bench_pack [--rounds 5] [--source DIR] [--packer PATH]
//
// Prints the medians and the ratio of the second pack's CPU to the first's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Cost {
  double cpu = 0;
  double wall = 0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs the packer with its output thrown away; exits the bench when it fails.
Cost Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Cost c;
  c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_pack: %s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  return c;
}

Cost Median(std::vector<Cost> v) {
  std::sort(v.begin(), v.end(), [](const Cost& a, const Cost& b) { return a.cpu < b.cpu; });
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"CPU and wall time of the packer's lint, a full pack and an unchanged second pack"};
  int rounds = 5;
  std::string source = VT_DEMO;
  std::string packer = VT_PACKER;
  app.add_option("--rounds", rounds, "runs of each; the median is reported")->check(CLI::Range(1, 100));
  app.add_option("--source", source, "content source folder")->check(CLI::ExistingDirectory);
  app.add_option("--packer", packer, "the veridane-pack program")->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);

  const fs::path scratch = fs::temp_directory_path() / ("bench_pack." + std::to_string(getpid()));
  std::vector<Cost> lint, first, second;
  for (int r = 0; r < rounds; ++r) {
    lint.push_back(Run({packer, "--lint-only", source}));
    fs::remove_all(scratch);
    first.push_back(Run({packer, source, (scratch / "out").string()}));
    second.push_back(Run({packer, source, (scratch / "out").string()}));
  }
  fs::remove_all(scratch);
  const Cost l = Median(lint), f = Median(first), s = Median(second);
  std::printf("lint-only           cpu %7.3f s   wall %7.3f s\n", l.cpu, l.wall);
  std::printf("full pack           cpu %7.3f s   wall %7.3f s\n", f.cpu, f.wall);
  std::printf("pack, nothing new   cpu %7.3f s   wall %7.3f s\n", s.cpu, s.wall);
  std::printf("second/first pack   cpu %.3f   wall %.3f\n", s.cpu / f.cpu, s.wall / f.wall);
  return 0;
}
