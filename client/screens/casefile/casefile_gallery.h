#pragma once
// Sample content for the screen gallery: each template of these screens filled as a player in the
// middle of the story would see it (texts written out, since the gallery has no content bundles).

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Vantor {

using GallerySample = std::pair<std::string, std::function<void(engine::SceneObject& screen)>>;
std::vector<GallerySample> CaseFileGallerySamples();

}  // namespace Vantor
