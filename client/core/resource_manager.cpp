#include "client/core/resource_manager.h"

#include "platform/net/builtin_read.h"
#include "platform/scene/task.h"

namespace Vantor {
namespace {

engine::Task PassText(std::shared_ptr<engine::BuiltinRead> read, std::function<void(std::string)> callback) {
  // Always on a later frame, as a read of the built-in files is on a phone.
  co_await engine::NextFrame();
  if (read) {
    // The frame owns `read`; the wait holds a plain pointer (g++ 12 may destroy a temporary
    // awaited lambda twice, which must not touch a reference count).
    const engine::BuiltinRead* pending = read.get();
    std::function<bool()> ready = [pending] { return pending->done(); };
    co_await engine::Until(ready);
  }
  std::string text = read ? read->bytes().value_or(std::string()) : std::string();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a byte-order mark is not text
  callback(std::move(text));
}

}  // namespace

void ResourceManager::Initialization(std::string bundlePath, bool useBundle) {
  m_sBundleTargetDirectory = std::move(bundlePath);
  m_bBundle = useBundle;
}

std::string ResourceManager::AssetPath(std::string_view filePath, std::string_view extension) const {
  return m_sBundleTargetDirectory + std::string(filePath) + std::string(extension);
}

std::shared_ptr<const engine::Asset> ResourceManager::LoadBundleAsset(std::string_view bundle,
                                                                      const std::string& asset,
                                                                      engine::AssetKind kind) {
  if (!m_bBundle) return nullptr;
  BundleAssets* source = BundleAssets::Current();
  if (source == nullptr) {
    engine::LogDebug("no bundle manager to load {} from {}", asset, bundle);
    return nullptr;
  }
  return source->LoadAsset(BundleName(bundle), asset, kind);
}

std::shared_ptr<const engine::SpriteAtlas> ResourceManager::LoadBundleAtlas(kBUNDLE bundle,
                                                                            std::string_view filePath,
                                                                            std::string_view extension) {
  return LoadBundle<engine::SpriteAtlas>(bundle, filePath, extension);
}

void ResourceManager::LoadStreamingAssetsToString(std::string path,
                                                  std::function<void(std::string)> callback) {
  if (!callback) return;
  engine::LogDebug("reading {}", engine::BuiltinFiles::Address(path));
  auto read = engine::BuiltinFiles::Path(path) ? std::make_shared<engine::BuiltinRead>(path) : nullptr;
  StartTask(PassText(std::move(read), std::move(callback)));
}

void ResourceManager::DisposeObject() {
  StopAllTasks();
  SingletonGameObject<ResourceManager>::DisposeObject();
}

}  // namespace Vantor
