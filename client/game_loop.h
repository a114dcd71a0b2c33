#pragma once
// The game's outer loop: frames at the target rate in a window, or as fast as they come headless.

#include <filesystem>
#include <optional>

namespace veridane {

struct LaunchOptions {
  bool headless = false;
  std::optional<long long> frames;  // run this many frames, then exit
  std::optional<std::filesystem::path> dataDir;
};

// Returns the process exit status.
int RunGame(const LaunchOptions& options);

}  // namespace veridane
