/*
 * Keeps the one registered factory behind a mutex and runs it under that lock, so a factory must
 * not call either function here itself.
 */
#include "platform/services/embedded_backend.h"

#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
EmbeddedBackendFactory& Factory() {
  static EmbeddedBackendFactory factory;
  return factory;
}

}  // namespace

void SetEmbeddedBackendFactory(EmbeddedBackendFactory factory) {
  std::lock_guard lock(g_mutex);
  Factory() = std::move(factory);
}

std::unique_ptr<EmbeddedBackend> MakeEmbeddedBackend() {
  std::lock_guard lock(g_mutex);
  return Factory() ? Factory()() : nullptr;
}

}  // namespace engine
