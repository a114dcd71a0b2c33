#pragma once
// The service as the client's embedded default (see platform/services/embedded_backend.h).
// The game program registers it: engine::SetEmbeddedBackendFactory(backend::MakeEmbeddedBackend).

#include <memory>

#include "platform/services/embedded_backend.h"

namespace backend {

std::unique_ptr<engine::EmbeddedBackend> MakeEmbeddedBackend();

}  // namespace backend
