#pragma once
// The screen gallery: every screen template under the built-in resources, each instantiated on its
// own with sample data and drawn to a PNG file, for review.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace veridane {

struct GalleryReport {
  std::vector<std::string> rendered;  // template paths
  std::vector<std::string> failures;  // "path: why"
};

class ScreenGallery {
 public:
  // Fills a freshly made screen with sample data before it is drawn (names, counts, pictures).
  using SampleFiller = std::function<void(engine::SceneObject& screen)>;
  static void AddSample(std::string templatePath, SampleFiller fill);

  // Every template path ("Prefabs/UI/UILobby") under resources/Prefabs, sorted.
  static std::vector<std::string> TemplatePaths();
  // Draws each template to `outDir`/<path with '/' as '_'>.png and writes `outDir`/index.txt.
  static GalleryReport Render(const std::filesystem::path& outDir);
};

}  // namespace veridane
