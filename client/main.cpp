// veridane: the game.

#include <CLI/CLI.hpp>

#include "client/game_loop.h"

// Flags and the time scale bind straight to fields of options, so their defaults come from
// LaunchOptions. The other options go into plain locals first and reach the optional fields only
// when they were given.
int main(int argc, char** argv) {
  CLI::App cli{"Veridane: a mystery visual novel"};
  cli.set_version_flag("--version", std::string("veridane ") + VT_VERSION);
  veridane::LaunchOptions options;
  cli.add_flag("--headless", options.headless, "Run without a window (offscreen)");
  // -1 stands for "not given". The option accepts only numbers from 0 up, so --frames 0 still
  // counts as a real request and sets the optional to 0.
  long long frames = -1;
  cli.add_option("--frames", frames, "Run this many frames, then exit 0")->check(CLI::NonNegativeNumber);
  std::string data_dir;
  cli.add_option("--data-dir", data_dir, "Folder for preferences and saved files (default: the XDG data folder)");
  std::string screenshot;
  cli.add_option("--screenshot", screenshot, "Write the last frame to this PNG file at exit");
  std::string play;
  cli.add_option("--play", play,
                 "Run a player script (see client/player_script.md); exit 1 naming a failed step");
  std::string gallery;
  cli.add_option("--gallery", gallery, "Draw every screen template into this folder as PNG files, then exit");
  cli.add_flag("--fast", options.fast,
               "Headless: run frames back to back instead of in real time (the backend may not keep up)");
  cli.add_flag("--exit-at-first-line", options.exitAtFirstLine,
               "Benchmarks: exit once a talk box shows its first character, and say when (exit 1 if none)");
  // Zero and negative factors are refused here, because the game loop divides by the scale to get
  // the length of a busy slot.
  cli.add_option("--time-scale", options.timeScale,
                 "Benchmarks: run game time this many times faster (shortens the fixed waits)")
      ->check(CLI::PositiveNumber);
  std::string backend, api_key;
  cli.add_option("--backend", backend,
                 "Play against the backend at this base address (http://host:port) instead of the embedded one; "
                 "also VT_BACKEND_URL or \"backend_url\" in settings.json of the data folder");
  cli.add_option("--api-key", api_key, "The API key of that backend (veridane-server prints it when it starts)");
  // On --help, --version or a bad option this macro returns from main itself, so the lines below
  // see only values that parsed and passed their checks.
  CLI11_PARSE(cli, argc, argv);
  // An empty string counts as not given: the optional stays unset and RunGame takes the path
  // without it.
  if (!backend.empty()) options.backendUrl = backend;
  if (!api_key.empty()) options.apiKey = api_key;
  if (!screenshot.empty()) options.screenshot = screenshot;
  if (!play.empty()) options.play = play;
  if (!gallery.empty()) options.gallery = gallery;
  if (frames >= 0) options.frames = frames;
  if (!data_dir.empty()) options.dataDir = data_dir;
  return veridane::RunGame(options);
}
