/*
 * Puts a costume's bundle picture on a texture and places it by the position table in the
 * CharacterConstants asset.
 */
#include "client/economy/outfit_pictures.h"

#include <string>

#include "client/core/resource_manager.h"
#include "client/data/character_constants.h"
#include "client/vn/vn_pictures.h"
#include "platform/scene/scene.h"

namespace Vantor::OutfitPictures {

void ShowCostume(engine::UITexture* texture, int costume, int positionCode, float drop) {
  if (texture == nullptr) return;
  SetPicture(texture, nullptr);
  SetPicture(texture, LoadBundlePicture(kBUNDLE::Costume, "Textures/Costume/" + std::to_string(costume)));
  const auto constants =
      ResourceManager::Instance().LoadBundle<CharacterConstants>(kBUNDLE::Object, "Object/CharacterConstants", ".asset");
  // If the asset does not load, the position falls back to the origin, so a drop of 40 gives y =
  // -40.
  const engine::Vec2 at = constants ? constants->GetTypicalPos(positionCode) : engine::Vec2{};
  texture->transform().localPosition = {at.x, at.y - drop, 0};
}

}  // namespace Vantor::OutfitPictures
