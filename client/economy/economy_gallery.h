#pragma once
// The shop, mail and item-popup screens for the screen gallery, filled as the game fills them:
// the demo's tables, texts and pictures from the bundles the build ships, the desktop store's
// prices, and a player in scene 5 who bought the Starter Kit once and holds mail of several kinds.

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace Vantor {

// Hands each template path with its sample to `add`.
void AddEconomyGallerySamples(
    const std::function<void(std::string path, std::function<void(engine::SceneObject&)> fill)>& add);

}  // namespace Vantor
