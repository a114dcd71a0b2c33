#pragma once
// FolderBundles: the bundles of the build's built-in folder, opened from their files on first use
// and served as the game's bundle assets, for tools and benchmarks that draw game screens without
// running client validation.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/bundle_assets.h"
#include "platform/bundles/bundle.h"

namespace vt_tools {

class FolderBundles : public Vantor::BundleAssets {
 public:
  // Where the packer puts bundle contents; resource paths start below it.
  static constexpr const char* kPrefix = "Assets/Editor Default Resources/BundleResources/";

  FolderBundles() { Register(this); }
  ~FolderBundles() override { Unregister(this); }
  FolderBundles(const FolderBundles&) = delete;
  FolderBundles& operator=(const FolderBundles&) = delete;

  std::shared_ptr<const engine::Asset> LoadAsset(std::string_view bundle, std::string_view asset,
                                                 engine::AssetKind kind) override;

 private:
  std::map<std::string, std::shared_ptr<engine::Bundle>, std::less<>> bundles_;
};

}  // namespace vt_tools
