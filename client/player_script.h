#pragma once
// A player script: a list of steps that play the game as a person would (tap a widget by its path,
// press back, wait, type, check what a label says or which screen is on top, take a screenshot).
// The format is in player_script.md beside this file. Running stops at the first step that fails
// and names it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
class FrameRenderer;
class SceneObject;
}  // namespace engine

namespace veridane {

struct PlayerStep {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string text;  // the line as written, for messages
};

class PlayerScript {
 public:
  // Reads a script; a line that is not a known step is an error naming its line.
  static std::optional<PlayerScript> Parse(const std::string& source, const std::string& name,
                                           std::string& error);
  static std::optional<PlayerScript> Load(const std::filesystem::path& file, std::string& error);

  // What the script drives: one frame of the game, and the frame's picture.
  struct Driver {
    std::function<void()> tick;
    // Runs `n` frame slots, leaving out the frames nothing asks for (see engine::FramePacer);
    // when unset, `tick` runs each slot's frame.
    std::function<void(int n)> frames;
    engine::FrameRenderer* renderer = nullptr;
    // The game time of the next frame; the frame-time step changes it while the script runs, and
    // Run leaves it as it found it. Frames are paced by the target frame rate, not by this.
    double frameTime = 1.0 / 60.0;
    // The name of the screen on top; by default DefaultTopScreen().
    std::function<std::string()> topScreen;
    // Asks the backend for a fresh copy of the records and reports how the game's differ (empty
    // when they are equal), for expect-synced. Unset: the step fails.
    std::function<void(std::function<void(std::string difference)> done)> compareRecords;
    // Where relative screenshot paths go.
    std::filesystem::path screenshotDir = ".";
    // The folder through which the script's runner takes requests (the runner step); empty: the
    // script runs on its own.
    std::filesystem::path runnerDir;
  };

  // Runs every step; returns an empty string on success, else "name:line: step: why".
  std::string Run(engine::App& app, Driver& driver) const;

  [[nodiscard]] const std::vector<PlayerStep>& steps() const { return steps_; }

  // The node at `path`: "Screen/Panel/Button", starting at a root or at any object of that first
  // name; active objects are preferred. Null when there is none.
  static engine::SceneObject* FindPath(const std::string& path);
  // The screen on top when nothing better is known: the active panel of greatest depth (the later
  // one on a tie), named by its outermost object below the UI root or the scene.
  static std::string DefaultTopScreen();

 private:
  std::string name_;
  std::vector<PlayerStep> steps_;
};

}  // namespace veridane
