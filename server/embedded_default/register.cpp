// Linked into the game program only: makes the service its embedded default, so the client starts
// it in-process when no backend address is set. The client itself knows only the interface.

#include "server/embedded.h"

namespace {
[[maybe_unused]] const bool kRegistered = (engine::SetEmbeddedBackendFactory(backend::MakeEmbeddedBackend), true);
}  // namespace
