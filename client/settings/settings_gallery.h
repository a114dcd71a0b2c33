#pragma once
// The settings layer's screens for the screen gallery, each filled the way the game fills it. The
// pictures that would come from bundles (banners, a character, notices) are drawn plainly here,
// since the gallery runs without content.

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace Vantor {

using GallerySample = std::function<void(engine::SceneObject& root)>;
// Hands each template path with its sample to `add`.
void AddSettingsGallerySamples(const std::function<void(std::string path, GallerySample fill)>& add);

}  // namespace Vantor
