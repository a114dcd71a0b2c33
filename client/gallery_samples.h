#pragma once
// The sample data the screen gallery fills screens with before drawing them, as the game fills
// them: names, texts, counts and which parts show.

namespace veridane {

void AddGallerySamples();

}  // namespace veridane
