#pragma once
// Bundle pictures for the story screens: a texture asset as a drawable picture and a sprite atlas
// asset as a widget atlas. A missing asset is none, and the widget shows nothing in that spot.

#include <memory>
#include <string_view>

#include "client/core/bundle_kinds.h"
#include "platform/ui/atlas.h"
#include "platform/ui/image.h"

namespace engine {
class UITexture;
}

namespace Vantor {

std::shared_ptr<const engine::Image> LoadBundlePicture(kBUNDLE bundle, std::string_view path);
std::shared_ptr<engine::UIAtlas> LoadBundleUIAtlas(kBUNDLE bundle, std::string_view path, std::string_view extension);
// Puts the picture on the texture at its natural size; with none the texture is emptied.
void SetPicture(engine::UITexture* texture, std::shared_ptr<const engine::Image> picture);

}  // namespace Vantor
