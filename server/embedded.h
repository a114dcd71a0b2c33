#pragma once
// The service as the client's embedded default (see platform/services/embedded_backend.h).
// The game program registers it: engine::SetEmbeddedBackendFactory(backend::MakeEmbeddedBackend).

#include <memory>

#include "platform/services/embedded_backend.h"
#include "server/config.h"

namespace backend {

std::unique_ptr<engine::EmbeddedBackend> MakeEmbeddedBackend();

// Names a settings file (the server's format) for the embedded service, e.g. to give new players
// other items; where it listens and keeps its data stay the game's.
inline constexpr const char* kBackendConfigVariable = "VT_BACKEND_CONFIG";

// Names the embedded service's faults on purpose (the `faults` setting's form, as --faults gives
// them to the program), over those of the settings file: a test can fail one launch of the game
// and not the next on the same settings.
inline constexpr const char* kBackendFaultsVariable = "VT_BACKEND_FAULTS";

// The settings the embedded service starts with; a missing or bad file, or bad faults, is logged
// and the defaults (the file's faults) are used.
ServerConfig EmbeddedConfig(const engine::EmbeddedBackendOptions& options);

}  // namespace backend
