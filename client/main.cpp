// veridane: the game.

#include <CLI/CLI.hpp>

#include "client/game_loop.h"

int main(int argc, char** argv) {
  CLI::App cli{"Veridane: a mystery visual novel"};
  cli.set_version_flag("--version", std::string("veridane ") + VT_VERSION);
  veridane::LaunchOptions options;
  cli.add_flag("--headless", options.headless, "Run without a window (offscreen)");
  long long frames = -1;
  cli.add_option("--frames", frames, "Run this many frames, then exit 0")->check(CLI::NonNegativeNumber);
  std::string data_dir;
  cli.add_option("--data-dir", data_dir, "Folder for preferences and saved files (default: the XDG data folder)");
  CLI11_PARSE(cli, argc, argv);
  if (frames >= 0) options.frames = frames;
  if (!data_dir.empty()) options.dataDir = data_dir;
  return veridane::RunGame(options);
}
