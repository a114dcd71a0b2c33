#pragma once
// The game's outer loop: frames at the target rate, in a window or headless.

#include <filesystem>
#include <optional>
#include <string>

namespace veridane {

struct LaunchOptions {
  bool headless = false;
  std::optional<long long> frames;  // run this many frames, then exit
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> screenshot;  // the last frame as PNG
  std::optional<std::filesystem::path> play;        // a player script to run (player_script.md)
  std::optional<std::filesystem::path> gallery;     // draw every screen template into this folder, then exit
  // Headless frames keep to real time so the backend and downloads keep up; fast runs them
  // back to back (only for work that waits on nothing outside the frame loop).
  bool fast = false;
  // Benchmarks: stop once a talk box shows the first character of a line, and report when.
  bool exitAtFirstLine = false;
  // Benchmarks: game time runs this many times faster, which shortens the fixed waits (logo,
  // fades, typing) while the work between them stays what it is.
  double timeScale = 1.0;
  // A deployment to play against (--backend, --api-key); see backend_choice.h.
  std::optional<std::string> backendUrl;
  std::optional<std::string> apiKey;
};

// Returns the process exit status.
int RunGame(const LaunchOptions& options);

}  // namespace veridane
