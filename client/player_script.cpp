/*
 * Plays a text script against the running game, one step a line, stopping at the first step that
 * fails. Load reads the file and Parse checks each line's quoting, verb and argument count against
 * kVerbs, which is what lets Runner::Step index its arguments without checking them. Run then has
 * a Runner post input, advance frames through the driver and inspect the scene. A step answers
 * with an empty string for success or with a reason, to which Run adds the script's name and line.
 * Nodes are looked up by path anew in each step, so no pointer outlives one.
 */
#include "client/player_script.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/app/app.h"
#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/audio/audio_source.h"
#include "platform/render/frame_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/markup.h"
#include "platform/ui/panel.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace veridane {
namespace {

// How many words each step takes: the fewest and the most.
const std::map<std::string, std::pair<int, int>, std::less<>> kVerbs = {
    {"wait", {1, 2}},
    {"tap", {1, 1}},
    {"tap-at", {2, 2}},
    {"frame-time", {1, 1}},
    {"back", {0, 0}},
    {"type", {1, 1}},
    {"key", {1, 1}},
    {"drag", {3, 4}},
    {"expect-text", {2, 2}},
    {"expect-contains", {2, 2}},
    {"expect-top", {1, 1}},
    {"expect-active", {1, 1}},
    {"expect-missing", {1, 1}},
    {"expect-sprite", {2, 2}},
    {"expect-volume", {2, 2}},
    {"wait-for", {1, 2}},
    {"screenshot", {1, 1}},
    {"expect-synced", {0, 0}},
    {"runner", {1, 2}},
};

// Words split at spaces; "double quotes" keep spaces and \" a quote.
bool Split(const std::string& line, std::vector<std::string>& out, std::string& error) {
  // A quote counts only at the start of a word: a"b is one word, while "a"b gives the two words a
  // and b. An empty pair of quotes gives an empty word, which is how a step can ask for empty
  // text.
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The character after a backslash is taken as it stands, so two backslashes give one and
        // \n gives the letter n, not a line break.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word += line[i++];
      }
      if (!closed) {
        error = "a quote is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

// The whole word has to be a number: "10px" is refused because only 2 of its 4 characters are
// used, and "inf" and "nan" because they are not finite. On failure out may already have been
// changed, so callers must not use it then.
bool ParseNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

// Walks up the parents and puts each name in front, so messages give the full path even when the
// script named only its end.
std::string PathOf(const engine::SceneObject& o) {
  std::string path = o.name();
  for (const engine::Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

class Runner {
 public:
  // The driver is held by reference, so a frame time set by a step reaches the caller's own
  // object. default_frame_ keeps the value found at the start, for "default" and for the
  // destructor. Both app and driver must outlive the runner.
  Runner(engine::App& app, PlayerScript::Driver& d) : app_(app), d_(d), default_frame_(d.frameTime) {}
  // The driver leaves as it came: a script's frame time ends with the script.
  ~Runner() { d_.frameTime = default_frame_; }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // A verb needs both an entry in kVerbs and a branch here. With only the entry it passes Parse
  // and then fails when the script runs.
  std::string Step(const PlayerStep& s) {
    const auto& a = s.args;
    if (s.verb == "wait") return Wait(a);
    if (s.verb == "back") {
      engine::Input::PostKey(engine::Key::kBack);
      // Posted input is followed by a frame so that the game has acted on it before the next step
      // looks.
      Tick(1);
      return {};
    }
    if (s.verb == "type") {
      engine::Input::PostText(a[0]);
      Tick(1);
      return {};
    }
    if (s.verb == "key") return Key(a[0]);
    if (s.verb == "tap") return Tap(a[0]);
    if (s.verb == "tap-at") return TapAt(a[0], a[1]);
    if (s.verb == "frame-time") return FrameTime(a[0]);
    if (s.verb == "expect-sprite") return ExpectSprite(a[0], a[1]);
    if (s.verb == "expect-volume") return ExpectVolume(a[0], a[1]);
    if (s.verb == "drag") return Drag(a);
    if (s.verb == "expect-text" || s.verb == "expect-contains")
      return ExpectText(a[0], a[1], s.verb == "expect-text");
    if (s.verb == "expect-top") {
      // The driver's own idea of the top screen goes first; guessing from panel depth is the
      // fallback.
      const std::string top = d_.topScreen ? d_.topScreen() : PlayerScript::DefaultTopScreen();
      return top == a[0] ? std::string() : "the screen on top is \"" + top + "\"";
    }
    if (s.verb == "expect-active") {
      engine::SceneObject* o = PlayerScript::FindPath(a[0]);
      if (o == nullptr) return "no node \"" + a[0] + "\"";
      return o->activeInHierarchy() ? std::string() : "\"" + a[0] + "\" is hidden";
    }
    if (s.verb == "expect-missing") {
      engine::SceneObject* o = PlayerScript::FindPath(a[0]);
      // A hidden node counts as missing. FindPath prefers an active match, so a hidden result
      // means that no match is showing.
      return o == nullptr || !o->activeInHierarchy() ? std::string() : "\"" + PathOf(*o) + "\" is showing";
    }
    if (s.verb == "wait-for") return WaitFor(a);
    if (s.verb == "screenshot") return Screenshot(a[0]);
    if (s.verb == "expect-synced") return ExpectSynced();
    if (s.verb == "runner") return AskRunner(a);
    return "unknown step";
  }

 private:
  void Tick(int n) {
    // A driver that runs frames in batches gets the whole count at once; otherwise they are ticked
    // one by one, stopping as soon as the game asks to quit.
    if (d_.frames) {
      d_.frames(n);
      return;
    }
    for (int i = 0; i < n && !app_.quitRequested(); ++i) d_.tick();
  }
  // Rounds up, so at least the asked time passes. The small subtraction absorbs division noise: a
  // quotient of 60.0000000001 stays 60 frames instead of becoming 61, while 60.2 still gives 61.
  int FramesFor(double seconds) const { return static_cast<int>(std::ceil(seconds / d_.frameTime - 1e-9)); }

  std::string Wait(const std::vector<std::string>& a) {
    double n = 0;
    if (!ParseNumber(a[0], n) || n < 0) return "\"" + a[0] + "\" is not a number of seconds or frames";
    if (a.size() == 2 && a[1] == "frames") {
      // A fraction of a frame is cut off, so 2.7 frames runs 2.
      Tick(static_cast<int>(n));
    } else if (a.size() == 1 || a[1] == "s" || a[1] == "seconds") {
      Tick(FramesFor(n));
    } else {
      return "wait takes seconds or \"N frames\"";
    }
    return {};
  }

  std::string WaitFor(const std::vector<std::string>& a) {
    double limit = 10;
    if (a.size() == 2 && (!ParseNumber(a[1], limit) || limit < 0))
      return "\"" + a[1] + "\" is not a number of seconds";
    const int frames = FramesFor(limit);
    // Looks before each frame and once more after the last: a limit worth 2 frames gives 3 looks,
    // and a limit of 0 gives one look with no frame run.
    for (int i = 0; i <= frames; ++i) {
      engine::SceneObject* o = PlayerScript::FindPath(a[0]);
      if (o != nullptr && o->activeInHierarchy()) return {};
      if (i < frames) Tick(1);
    }
    return "\"" + a[0] + "\" did not show within " + a.back() + " s";
  }

  // The game compares its records with the backend's; at most kSYNC_FRAMES frames for the answer.
  std::string ExpectSynced() {
    if (!d_.compareRecords) return "this game cannot compare its records";
    static constexpr int kSYNC_FRAMES = 1800;
    // The slot is shared with the callback because the answer may come after this step has given
    // up; it then lands in memory that is still alive.
    auto result = std::make_shared<std::optional<std::string>>();
    d_.compareRecords([result](std::string difference) { *result = std::move(difference); });
    // An answer given at once costs no frame. A quit ends the wait early and is reported like a
    // missing answer.
    for (int i = 0; i < kSYNC_FRAMES && !result->has_value() && !app_.quitRequested(); ++i) Tick(1);
    if (!result->has_value()) return "the backend did not answer the get-all";
    // An empty difference means the records agree, which is also the empty string that marks a
    // passed step.
    return result->value().empty() ? std::string()
                                   : "the records differ from a fresh get-all: " + result->value();
  }

  // The runner is an outside process (run_play.sh) that watches the folder: the step leaves
  // NAME.request there, and the runner answers with NAME.done, empty or saying why it could not.
  // Frames run meanwhile, and the limit is wall time, since the runner works in wall time.
  std::string AskRunner(const std::vector<std::string>& a) {
    if (d_.runnerDir.empty()) return "no runner takes requests (VT_PLAY_RUNNER_DIR is not set)";
    const std::string& name = a[0];
    // The name becomes part of a file name, so dots and slashes, which could point outside the
    // folder, are refused.
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
      return "\"" + name + "\" is not a request name (small letters, digits and dashes)";
    double limit = 30;
    if (a.size() == 2 && (!ParseNumber(a[1], limit) || limit < 0))
      return "\"" + a[1] + "\" is not a number of seconds";
    const auto request = d_.runnerDir / (name + ".request");
    const auto done = d_.runnerDir / (name + ".done");
    std::error_code ec;
    // An answer left by an earlier request of the same name would be taken for this one's, so it
    // goes before the new request is written.
    std::filesystem::remove(done, ec);
    // The stream is a temporary and closes at once, so the empty request file is in place before
    // the wait begins.
    if (!std::ofstream(request)) return "cannot leave a request in " + d_.runnerDir.string();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!std::filesystem::exists(done, ec)) {
      if (std::chrono::steady_clock::now() > until || app_.quitRequested()) {
        // The request is withdrawn on giving up, so the runner does not act on it later.
        std::filesystem::remove(request, ec);
        return "the runner did not answer \"" + name + "\" within " +
               std::to_string(static_cast<int>(limit)) + " s";
      }
      Tick(1);
      // The pause keeps the loop from taking a whole processor while the outside process works.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(done);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(done, ec);
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    // The trailing newlines and spaces are gone by now, so a file holding just a line break counts
    // as success.
    return said.empty() ? std::string() : "the runner could not \"" + name + "\": " + said;
  }

  std::string Key(const std::string& name) {
    // Back and Escape are two names for one key. The error text below repeats the names by hand
    // and has to follow any change to this table.
    static const std::map<std::string, engine::Key, std::less<>> keys = {
        {"Back", engine::Key::kBack},
        {"Escape", engine::Key::kBack},
        {"Left", engine::Key::kLeftArrow},
        {"Backspace", engine::Key::kBackspace},
        {"Return", engine::Key::kReturn}};
    auto it = keys.find(name);
    if (it == keys.end()) return "no key \"" + name + "\" (Back, Escape, Left, Backspace, Return)";
    engine::Input::PostKey(it->second);
    Tick(1);
    return {};
  }

  // The screen point at the middle of a node's touch area, checked to reach that node.
  std::string Aim(const std::string& path, engine::Vec2& screen) {
    engine::SceneObject* o = PlayerScript::FindPath(path);
    if (o == nullptr) return "no node \"" + path + "\"";
    if (!o->activeInHierarchy()) return "\"" + PathOf(*o) + "\" is hidden";
    auto* box = o->GetComponent<engine::BoxCollider>();
    if (box == nullptr || !box->enabled()) return "\"" + PathOf(*o) + "\" has no touch area";
    engine::UICamera* cam = engine::UICamera::main();
    if (cam == nullptr) return "there is no UI camera";
    const engine::Rect r = box->localRect();
    // The middle is found in the node's own space and then carried into the world: a box with x
    // -50 and width 100 has its middle at 0, wherever the node stands or however it is scaled.
    const engine::Vec3 centre = o->transform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    screen = cam->WorldToScreen(centre);
    // The camera is asked what a touch at that point would reach. Anything but the node itself
    // fails the step, even a child with its own touch area, so a tap cannot pass by pressing
    // something else.
    engine::SceneObject* hit = cam->Raycast(screen);
    if (hit == o) return {};
    if (hit == nullptr) return "\"" + PathOf(*o) + "\" cannot be touched there (clipped or off the screen)";
    return "\"" + PathOf(*o) + "\" is covered by \"" + PathOf(*hit) + "\"";
  }

  std::string Tap(const std::string& path) {
    engine::Vec2 p;
    // Nothing is posted until the aim has succeeded, so a failed tap leaves no finger down.
    if (auto why = Aim(path, p); !why.empty()) return why;
    engine::Input::PostPointerDown(p);
    // Press and release fall in separate frames, so the game sees the finger held for one frame
    // before it lifts.
    Tick(1);
    engine::Input::PostPointerUp(p);
    Tick(1);
    return {};
  }

  // A finger on the screen, wherever it lands: rows without a touch area of their own still hear
  // the game's whole-screen touch.
  std::string TapAt(const std::string& xs, const std::string& ys) {
    double x = 0;
    double y = 0;
    if (!ParseNumber(xs, x) || !ParseNumber(ys, y)) return "tap-at takes two numbers of pixels";
    const auto& device = engine::Device::info();
    // The far edges are already outside: on a screen 1280 wide, 1279 is accepted and 1280 is not.
    if (x < 0 || y < 0 || x >= device.screenWidth || y >= device.screenHeight) {
      return "(" + xs + ", " + ys + ") is off the " + std::to_string(device.screenWidth) + " x " +
             std::to_string(device.screenHeight) + " screen";
    }
    const engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    engine::Input::PostPointerDown(p);
    Tick(1);
    engine::Input::PostPointerUp(p);
    Tick(1);
    return {};
  }

  std::string FrameTime(const std::string& value) {
    if (value == "default") {
      d_.frameTime = default_frame_;
      return {};
    }
    double seconds = 0;
    if (!ParseNumber(value, seconds) || seconds <= 0)
      return "\"" + value + "\" is not a positive number of seconds (or \"default\")";
    // Holds until the next frame-time step or the end of the script, and changes how later waits
    // are counted: at 0.05, a wait of 1 second takes 20 frames.
    d_.frameTime = seconds;
    return {};
  }

  std::string ExpectSprite(const std::string& path, const std::string& want) {
    engine::SceneObject* o = PlayerScript::FindPath(path);
    if (o == nullptr) return "no node \"" + path + "\"";
    // A sprite by its name in the atlas, a texture by the path of the picture it shows.
    std::string shown;
    // A node with both a sprite and a texture is judged by its sprite. A texture component with no
    // picture shows as an empty name.
    if (const auto* sprite = o->GetComponent<engine::UISprite>()) {
      shown = sprite->spriteName();
    } else if (const auto* texture = o->GetComponent<engine::UITexture>()) {
      shown = texture->mainTexture() ? texture->mainTexture()->name() : "";
    } else {
      return "\"" + PathOf(*o) + "\" has no sprite nor texture";
    }
    // A hidden node fails even when its picture is the wanted one.
    if (!o->activeInHierarchy()) return "\"" + PathOf(*o) + "\" is hidden";
    if (shown == want) return {};
    return "\"" + PathOf(*o) + "\" shows \"" + shown + "\"";
  }

  std::string ExpectVolume(const std::string& path, const std::string& want) {
    engine::SceneObject* o = PlayerScript::FindPath(path);
    if (o == nullptr) return "no node \"" + path + "\"";
    auto* source = o->GetComponent<engine::AudioSource>();
    if (source == nullptr) return "\"" + PathOf(*o) + "\" has no audio source";
    double volume = 0;
    if (!ParseNumber(want, volume)) return "\"" + want + "\" is not a volume";
    // Compared with a margin, so rounding does not matter: 0.7004 passes for 0.7, while 0.702 does
    // not.
    if (std::abs(source->volume() - volume) < 0.001) return {};
    return "\"" + PathOf(*o) + "\" plays at volume " + std::to_string(source->volume());
  }

  std::string Drag(const std::vector<std::string>& a) {
    double dx = 0;
    double dy = 0;
    double frames = 10;
    if (!ParseNumber(a[1], dx) || !ParseNumber(a[2], dy))
      return "drag takes a path and two numbers of pixels";
    // At least one frame is required because the path is divided by the count. A fraction is cut
    // off below, so 2.5 gives 2 moves.
    if (a.size() == 4 && (!ParseNumber(a[3], frames) || frames < 1))
      return "\"" + a[3] + "\" is not a number of frames";
    engine::Vec2 p;
    if (auto why = Aim(a[0], p); !why.empty()) return why;
    engine::Input::PostPointerDown(p);
    Tick(1);
    const int n = static_cast<int>(frames);
    const engine::Vec2 d{static_cast<float>(dx), static_cast<float>(dy)};
    for (int i = 1; i <= n; ++i) {
      // Each point is worked out from the start, not from the one before, so rounding does not add
      // up. With 100 pixels over 10 frames the third move is at 30, and the last is at the full
      // distance, where the finger lifts.
      engine::Input::PostPointerMove(p + d * (static_cast<float>(i) / static_cast<float>(n)));
      Tick(1);
    }
    engine::Input::PostPointerUp(p + d);
    Tick(1);
    return {};
  }

  std::string ExpectText(const std::string& path, const std::string& want, bool exact) {
    engine::SceneObject* o = PlayerScript::FindPath(path);
    if (o == nullptr) return "no node \"" + path + "\"";
    auto* label = o->GetComponent<engine::UILabel>();
    if (label == nullptr) return "\"" + PathOf(*o) + "\" has no label";
    const std::string shown = label->processedText();
    // An empty wanted text is contained in any label, so expect-contains then passes whatever is
    // shown. Hidden labels are compared too; expect-active is the step that tests visibility.
    const bool ok = exact ? shown == want : shown.find(want) != std::string::npos;
    if (ok) return {};
    return "\"" + PathOf(*o) + "\" says \"" + shown + "\"";
  }

  std::string Screenshot(const std::string& file) {
    if (d_.renderer == nullptr || !d_.renderer->ok()) return "no renderer to take a screenshot";
    std::filesystem::path out(file);
    // A relative name goes into the driver's screenshot folder; an absolute one is used as given.
    if (out.is_relative()) out = d_.screenshotDir / out;
    // The scene is drawn anew, so the picture shows what the preceding steps have led to.
    d_.renderer->Draw(app_.scene());
    std::string error;
    if (!d_.renderer->SavePng(out, error)) return "cannot write " + out.string() + ": " + error;
    return {};
  }

  engine::App& app_;
  PlayerScript::Driver& d_;
  const double default_frame_;
};

}  // namespace

// Stops at the first bad line and returns no script at all, so a mistake near the end is found
// before any step has touched the game.
std::optional<PlayerScript> PlayerScript::Parse(const std::string& source, const std::string& name,
                                                std::string& error) {
  PlayerScript script;
  script.name_ = name;
  std::istringstream in(source);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Files with Windows line endings leave a carriage return here, which would otherwise become
    // part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words;
    std::string why;
    if (!Split(line, words, why)) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    // The mark makes a comment only at the start of the first word; further along it is ordinary
    // text, as in a label that contains it.
    if (words.empty() || words[0].starts_with('#')) continue;
    auto verb = kVerbs.find(words[0]);
    const int n = static_cast<int>(words.size()) - 1;
    if (verb == kVerbs.end()) {
      error = name + ":" + std::to_string(number) + ": unknown step \"" + words[0] + "\"";
      return std::nullopt;
    }
    // The verb is not counted: a drag with two words after it is refused with "takes 3 to 4
    // arguments".
    if (n < verb->second.first || n > verb->second.second) {
      error =
          name + ":" + std::to_string(number) + ": \"" + words[0] + "\" takes " +
          std::to_string(verb->second.first) +
          (verb->second.first == verb->second.second ? "" : " to " + std::to_string(verb->second.second)) +
          " arguments";
      return std::nullopt;
    }
    // The raw line is kept beside the split words so that a failure can quote the step as it was
    // written.
    PlayerStep step{number, words[0], {words.begin() + 1, words.end()}, line};
    script.steps_.push_back(std::move(step));
  }
  return script;
}

std::optional<PlayerScript> PlayerScript::Load(const std::filesystem::path& file, std::string& error) {
  // Read as raw bytes on every platform; Parse deals with the line endings.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file.string(), error);
}

std::string PlayerScript::Run(engine::App& app, Driver& driver) const {
  Runner runner(app, driver);
  for (const PlayerStep& s : steps_) {
    // Tested before each step, so a quit with steps still to come fails the script, while a quit
    // brought about by the last step does not.
    if (app.quitRequested())
      return name_ + ":" + std::to_string(s.line) + ": " + s.text + ": the game has quit";
    const std::string why = runner.Step(s);
    if (!why.empty()) return name_ + ":" + std::to_string(s.line) + ": " + s.text + ": " + why;
  }
  return {};
}

// The first part of the path may match an object at any depth, and the rest is looked up below it,
// so "Popup/Yes" need not start at the root. Of several matches the first active one wins; with
// none active, the first hidden one is returned so that callers can tell hidden from absent.
engine::SceneObject* PlayerScript::FindPath(const std::string& path) {
  engine::Scene* scene = engine::Scene::Current();
  if (scene == nullptr || path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  engine::SceneObject* fallback = nullptr;
  engine::SceneObject* found = nullptr;
  scene->ForEachObject(true, [&](engine::SceneObject& o) {
    if (o.name() != first) return true;
    engine::SceneObject* target = &o;
    if (!rest.empty()) {
      engine::Transform* t = o.transform().Find(rest);
      target = t == nullptr ? nullptr : &t->gameObject();
    }
    // An object of the right name without the rest of the path below it is passed over, since a
    // namesake elsewhere may have it.
    if (target == nullptr) return true;
    if (target->activeInHierarchy()) {
      found = target;
      return false;
    }
    if (fallback == nullptr) fallback = target;
    return true;
  });
  return found != nullptr ? found : fallback;
}

std::string PlayerScript::DefaultTopScreen() {
  engine::Scene* scene = engine::Scene::Current();
  if (scene == nullptr) return {};
  const engine::UIPanel* best = nullptr;
  scene->ForEachObject(false, [&](engine::SceneObject& o) {
    for (const engine::UIPanel* p : o.GetComponents<engine::UIPanel>()) {
      // At equal depth the panel visited later wins: for depths 10, 20 and 20 the third is taken.
      if (p->enabled() && (best == nullptr || p->depth >= best->depth)) best = p;
    }
    return true;
  });
  if (best == nullptr) return {};
  // The screen is the panel's outermost object below the UI root (or below the scene).
  const engine::Transform* t = &best->transform();
  while (t->parent() != nullptr && !t->parent()->gameObject().CompareTag("UIRoot")) t = t->parent();
  // Without a tagged root above it the climb ends at the outermost object, so a name is still
  // given.
  return t->gameObject().name();
}

}  // namespace veridane
