/*
 * Renders the prefab templates one by one to PNG files and writes an index of the results. Render
 * first registers the sample fillers, then gives each template a new app, camera and renderer,
 * fills it if a sample exists, runs a few frames and saves the picture. Problems are gathered as
 * text per template, and the loop goes on to the next one. The sample map and the strict flag are
 * shared by the whole run; the flag is put back after the loop.
 */
#include "client/screen_gallery.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "client/app/composition.h"
#include "client/screens/casefile/casefile_gallery.h"
#include "client/economy/economy_gallery.h"
#include "client/economy/outfit_gallery.h"
#include "client/settings/settings_gallery.h"
#include "platform/app/app.h"
#include "platform/app/disposers.h"
#include "platform/log/log.h"
#include "platform/render/frame_renderer.h"
#include "platform/storage/folders.h"
#include "platform/templates/templates.h"
#include "platform/ui/camera.h"

namespace veridane {
namespace {

// A function-local static is built on first use, so a sample can be added however early the call
// comes.
std::map<std::string, ScreenGallery::SampleFiller, std::less<>>& Samples() {
  static std::map<std::string, ScreenGallery::SampleFiller, std::less<>> samples;
  return samples;
}

constexpr int kSettleFrames = 5;  // lets Start run and first tweens move

}  // namespace

void ScreenGallery::AddSample(std::string templatePath, SampleFiller fill) {
  // A second filler for a path replaces the first, so calling Render again doesn't pile samples
  // up.
  Samples()[std::move(templatePath)] = std::move(fill);
}

std::vector<std::string> ScreenGallery::TemplatePaths() {
  std::vector<std::string> out;
  const auto root = engine::Folders::resources();
  std::error_code ec;
  const auto prefabs = root / "Prefabs";
  if (!std::filesystem::is_directory(prefabs, ec)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(prefabs, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    auto rel = std::filesystem::relative(e.path(), root, ec);
    // Makes the key that AddSample paths must match exactly: Prefabs/UI/Shop.json under the root
    // becomes Prefabs/UI/Shop.
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  // Directory iteration has no fixed order; sorting keeps the index comparable between runs.
  std::sort(out.begin(), out.end());
  return out;
}

GalleryReport ScreenGallery::Render(const std::filesystem::path& outDir) {
  GalleryReport report;
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  const bool was_strict = engine::Templates::strict();
  // Show what can be shown: a field that does not bind is reported, not fatal.
  engine::Templates::SetStrict(false);
  Vantor::AddSettingsGallerySamples(AddSample);
  Vantor::AddCaseFileGallerySamples(AddSample);
  Vantor::AddOutfitGallerySamples(AddSample);
  Vantor::AddEconomyGallerySamples(AddSample);
  for (const std::string& path : TemplatePaths()) {
    engine::App app;
    ComposeGame();
    engine::FrameRenderer renderer;
    std::string why;
    try {
      auto* cam_obj = app.scene().CreateObject("GalleryCamera");
      cam_obj->AddComponent<engine::UICamera>();
      const auto r = engine::Templates::TryInstantiate(path);
      for (const auto& e : r.errors) why += (why.empty() ? "" : "; ") + e;
      if (r.root != nullptr) {
        // Filled before the first tick, so the settling frames already run with the sample
        // content.
        if (auto it = Samples().find(path); it != Samples().end()) it->second(*r.root);
        for (int i = 0; i < kSettleFrames; ++i) app.Tick(1.0 / 60.0);
        renderer.Draw(app.scene());
        std::string name = path;
        // Flattens the path so that no subfolders are needed: Prefabs/UI/Shop is saved as
        // Prefabs_UI_Shop.png.
        std::replace(name.begin(), name.end(), '/', '_');
        std::string error;
        if (!renderer.SavePng(outDir / (name + ".png"), error))
          why += (why.empty() ? "" : "; ") + error;
        else
          report.rendered.push_back(path);
      } else if (why.empty()) {
        why = "nothing was made";
      }
    } catch (const std::exception& e) {
      why += (why.empty() ? "" : "; ") + std::string(e.what());
    }
    // A template can be in both lists: binding errors stay in `why` even when its picture was
    // saved, which gives it an ok line and a FAIL line.
    if (!why.empty()) report.failures.push_back(path + ": " + why);
    // Each screen starts from nothing: no singleton made for one is seen by the next.
    engine::Disposers::DisposeAll();
  }
  engine::Templates::SetStrict(was_strict);
  std::ofstream index(outDir / "index.txt");
  for (const auto& p : report.rendered) index << "ok   " << p << "\n";
  for (const auto& f : report.failures) index << "FAIL " << f << "\n";
  return report;
}

}  // namespace veridane
