/*
 * Keeps one replaceable reader in a static state. Read asks the installed reader and goes to the
 * resource manager's bundles only while none is set. SetReader also registers a disposer, so a
 * disposal pass drops the reader just as ResetReader does by hand.
 */
#include "client/data/table_source.h"

#include "client/core/resource_manager.h"
#include "platform/app/disposers.h"
#include "platform/bundles/assets.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace Vantor::TableSource {

namespace {

std::optional<std::string> ReadFromBundles(std::string_view bundle, std::string_view path,
                                           std::string_view extension) {
  // The resource manager lives on the scene; without one there are no bundles to read.
  if (!ResourceManager::HasInstance() && engine::Scene::Current() == nullptr) {
    engine::LogError("table {}{} in {}: no scene, so no resource manager", path, extension, bundle);
    return std::nullopt;
  }
  const auto asset = ResourceManager::Instance().LoadBundle<engine::TextAsset>(bundle, path, extension);
  if (!asset) return std::nullopt;
  return asset->text;
}

struct State {
  Reader reader;
  int disposer = 0;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

std::optional<std::string> Read(std::string_view bundle, std::string_view path, std::string_view extension) {
  const Reader& reader = Current().reader;
  return reader ? reader(bundle, path, extension) : ReadFromBundles(bundle, path, extension);
}

void SetReader(Reader reader) {
  State& state = Current();
  state.reader = std::move(reader);
  if (state.disposer == 0) {
    // A handle of 0 means nothing is registered, so replacing the reader twice in a row adds one
    // disposer. The callback zeroes the handle itself, which lets the next SetReader register
    // again.
    state.disposer = engine::Disposers::Add("TableSource", [] {
      Current().disposer = 0;
      Current().reader = nullptr;
    });
  }
}

void ResetReader() {
  State& state = Current();
  // Taken back before the handle is forgotten; otherwise the next SetReader would add a second
  // disposer beside the old one.
  if (state.disposer != 0) engine::Disposers::Remove(state.disposer);
  state.disposer = 0;
  state.reader = nullptr;
}

}  // namespace Vantor::TableSource
