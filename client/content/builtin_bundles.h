#pragma once
// BuiltinBundles: the bundles the build ships in the built-in file folder, opened from their files
// on first use and served as the game's bundle assets, for what draws the demo content without
// client validation (the screen gallery, tools, benchmarks, tests). Registers itself as the
// current source while it lives.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/bundle_assets.h"
#include "platform/bundles/bundle.h"

namespace Vantor {

class BuiltinBundles : public BundleAssets {
 public:
  // Where the packer puts bundle contents; resource paths start below it.
  static constexpr const char* kPrefix = "Assets/Editor Default Resources/BundleResources/";

  BuiltinBundles() { Register(this); }
  ~BuiltinBundles() override { Unregister(this); }
  BuiltinBundles(const BuiltinBundles&) = delete;
  BuiltinBundles& operator=(const BuiltinBundles&) = delete;

  std::shared_ptr<const engine::Asset> LoadAsset(std::string_view bundle, std::string_view asset,
                                                 engine::AssetKind kind) override;

 private:
  std::map<std::string, std::shared_ptr<engine::Bundle>, std::less<>> bundles_;
};

}  // namespace Vantor
