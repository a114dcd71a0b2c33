#pragma once
// Sample content for the screen gallery: each template of these screens filled as a player in the
// middle of the story would see it (texts written out, since the gallery has no content bundles).

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace Vantor {

using GallerySample = std::function<void(engine::SceneObject& root)>;
// Hands each template path with its sample to `add`.
void AddCaseFileGallerySamples(const std::function<void(std::string path, GallerySample fill)>& add);

}  // namespace Vantor
