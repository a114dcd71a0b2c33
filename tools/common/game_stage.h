#pragma once
// The bare scene the game's screens need outside the game: the game's composition, camera, UI
// root, the design screen size, resources over the built-in folder's bundles, the downloaded texts
// and the toast pool.

namespace engine {
class App;
}

namespace vt_tools {

void SetUpGameStage(engine::App& app);

}  // namespace vt_tools
