#pragma once
// The character and outfit screens for the screen gallery, filled as the game fills them from a
// player who owns two characters, wears a bought outfit and sees a limited outfit on sale.

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace Vantor {

// Hands each template path with its sample to `add`.
void AddOutfitGallerySamples(
    const std::function<void(std::string path, std::function<void(engine::SceneObject&)> fill)>& add);

}  // namespace Vantor
