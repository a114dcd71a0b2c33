#pragma once
// The portraits of the character screens: a character in its default outfit (or an outfit by id),
// placed where the character's typical position puts it.

#include "platform/ui/texture.h"

namespace Vantor::OutfitPictures {

// Shows costume `costume` on `texture` at its natural size at the typical position of `positionCode`,
// moved down by `drop`; none (and cleared) when the costume has no picture.
void ShowCostume(engine::UITexture* texture, int costume, int positionCode, float drop = 0);

}  // namespace Vantor::OutfitPictures
