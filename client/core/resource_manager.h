#pragma once
// ResourceManager: one way for every screen to load a built-in resource or a bundle asset.
//
// Built-in resources are files under the resources folder named by path without extension.
// Bundle assets are asked for by bundle and file path; the asset's full name is the bundle folder
// prefix, the file path and the extension. Bundle loads go through the registered BundleAssets
// source (the bundle manager); with bundles off or no source every bundle load is none.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/bundle_assets.h"
#include "client/core/bundle_kinds.h"
#include "client/core/resource_types.h"
#include "client/core/singleton.h"

namespace Vantor {

class ResourceManager : public SingletonGameObject<ResourceManager> {
 public:
  using VtObject::Initialization;
  void Initialization(std::string bundlePath, bool useBundle);

  template <class T>
  std::shared_ptr<const T> LoadResource(std::string_view path) {
    return ResourceType<T>::FromFile(path);
  }

  template <class T>
  std::shared_ptr<const T> LoadBundle(kBUNDLE bundle, std::string_view filePath, std::string_view extension) {
    return LoadBundle<T>(EnumName(bundle), filePath, extension);
  }
  template <class T>
  std::shared_ptr<const T> LoadBundle(std::string_view bundle, std::string_view filePath,
                                      std::string_view extension) {
    const std::string path = AssetPath(filePath, extension);
    const auto asset = LoadBundleAsset(bundle, path, ResourceType<T>::kKind);
    return asset ? ResourceType<T>::FromAsset(asset, path) : nullptr;
  }

  std::shared_ptr<const engine::SpriteAtlas> LoadBundleAtlas(kBUNDLE bundle, std::string_view filePath,
                                                             std::string_view extension);

  // Reads a file of the built-in file folder on a worker and passes its UTF-8 text to `callback`
  // on a later frame; an unreadable or refused file passes empty text. Nothing without a callback.
  void LoadStreamingAssetsToString(std::string path, std::function<void(std::string)> callback);

  void DisposeObject() override;

  [[nodiscard]] bool useBundle() const { return m_bBundle; }
  [[nodiscard]] const std::string& bundleTargetDirectory() const { return m_sBundleTargetDirectory; }

 private:
  // The full name of an asset inside its bundle: the folder prefix, the file path, the extension.
  [[nodiscard]] std::string AssetPath(std::string_view filePath, std::string_view extension) const;
  std::shared_ptr<const engine::Asset> LoadBundleAsset(std::string_view bundle, const std::string& asset,
                                                       engine::AssetKind kind);

  bool m_bBundle = false;
  std::string m_sBundleTargetDirectory;
};

}  // namespace Vantor
