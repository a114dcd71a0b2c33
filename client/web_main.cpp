// veridane in the browser: the page (client/web/index.html) loads this program. The game keeps
// its folders in IndexedDB, plays against the veridane-server that served the page, and takes a
// player script by address (index.html?play=/path/to/script.md), as the desktop takes --play.

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "client/app/backend_choice.h"
#include "client/core/game_manager.h"
#include "client/game_loop.h"
#include "client/player_script.h"
#include "client/vn/ui_typing_talk_box.h"
#include "platform/app/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/folders.h"

namespace {

// The folders the game keeps, each an IndexedDB mount filled from its last copy before the game
// starts. Built-in resources come with the program (preloaded into /resources); the built-in
// files are fetched from the server's content host, as the version backend.json names.
constexpr const char* kDataDir = "/veridane/data";
constexpr const char* kCacheDir = "/veridane/cache";

}  // namespace

// clang-format off
EM_ASYNC_JS(int, vt_mount_folders, (const char* data, const char* cache), {
  const folders = [UTF8ToString(data), UTF8ToString(cache)];
  for (const folder of folders) {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
  }
  return await new Promise(function(done) {
    FS.syncfs(true, function(error) { done(error ? 0 : 1); });
  });
});
// The page's own address, the server's settings for it and the player script named in the
// address, written to `script_file`. Answers a JSON text (malloc'd). Without the server's settings
// the game cannot start: the page says so and asks again, a little later each time.
EM_ASYNC_JS(char*, vt_page_settings, (const char* script_file), {
  const answer = {origin: location.origin};
  for (let wait = 1000;; wait = Math.min(2 * wait, 15000)) {
    try {
      const r = await fetch("backend.json", {cache: "no-store"});
      if (r.ok) {
        Object.assign(answer, await r.json());
        break;
      }
    } catch (e) {}
    if (Module.setStatus) Module.setStatus("The server cannot be reached. Trying again…");
    await new Promise(function(done) { setTimeout(done, wait); });
  }
  if (Module.setStatus) Module.setStatus("");
  const query = new URLSearchParams(location.search);
  // A test deployment's test accounts, when the address names their key (never the server's page).
  if (query.get("test_account_key")) answer.test_account_key = query.get("test_account_key");
  const play = query.get("play");
  if (play) {
    const r = await fetch(new URL(play, location.href), {cache: "no-store"});
    if (!r.ok) {
      answer.error = "the player script " + play + " cannot be fetched (" + r.status + ")";
    } else {
      FS.writeFile(UTF8ToString(script_file), new Uint8Array(await r.arrayBuffer()));
      answer.play = UTF8ToString(script_file);
    }
  }
  const text = JSON.stringify(answer);
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});
EM_JS(void, vt_report_exit, (int status), {
  if (Module.onGameExit) Module.onGameExit(status);
});
// clang-format on

// The screen on top, for the page (and a test that watches it): empty before the first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vt_top_screen() {
  static std::string name;
  name.clear();
  if (Vantor::GameManager* gm = Vantor::GameManager::Existing()) {
    if (Vantor::VtLayer* top = gm->GetTopLayer()) name = top->gameObject().name();
  }
  return name.c_str();
}

// Whether the object at `path` (a player script's path, "UILobby/Pages") is shown now.
extern "C" EMSCRIPTEN_KEEPALIVE int vt_shown(const char* path) {
  engine::SceneObject* o = veridane::PlayerScript::FindPath(path);
  return o != nullptr && o->activeInHierarchy() ? 1 : 0;
}

// Frames the game has run, for a test that measures what a frame costs.
extern "C" EMSCRIPTEN_KEEPALIVE double vt_frames() { return static_cast<double>(engine::Time::frameCount()); }

// Whether a talk box is typing its line now, for the benchmark of what a typing frame costs.
extern "C" EMSCRIPTEN_KEEPALIVE int vt_typing() {
  engine::Scene* scene = engine::Scene::Current();
  if (scene == nullptr) return 0;
  for (Vantor::UITypingTalkBox* box : scene->FindObjectsOfType<Vantor::UITypingTalkBox>()) {
    if (box->IsTyping()) return 1;
  }
  return 0;
}

int main() {
  if (vt_mount_folders(kDataDir, kCacheDir) == 0) {
    std::cerr << "veridane: the browser's storage cannot be read; this run keeps nothing\n";
  }
  engine::Folders::SetPersistentData(kDataDir);
  engine::Folders::SetCache(kCacheDir);
  engine::Folders::SetResources("/resources");

  std::filesystem::create_directories("/veridane/scripts");
  char* text = vt_page_settings("/veridane/scripts/script.md");
  const auto page = nlohmann::json::parse(text, nullptr, false);
  std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): the page's answer came from malloc
  veridane::LaunchOptions options;
  options.backendUrl = page.value("origin", "");
  options.apiKey = page.value("api_key", "");
  // The address names the version, so a copy of an older one (in the browser's cache or on the
  // way) is never taken for it.
  engine::Folders::SetBuiltinHost(page.value("origin", "") + "/AOS/" +
                                  std::to_string(page.value("builtin_version", 0)) + "/");
  if (page.contains("error")) {
    std::cerr << "veridane: " << page["error"].get<std::string>() << "\n";
    vt_report_exit(2);
    return 2;
  }
  if (page.contains("play")) options.play = page["play"].get<std::string>();
  if (page.contains("test_account_key")) {
    setenv(veridane::kTestAccountKeyVariable, page["test_account_key"].get<std::string>().c_str(), 1);
  }
  const int status = veridane::RunGame(options);
  vt_report_exit(status);
  return status;
}
