#pragma once
// Where bundle assets come from. The bundle manager registers itself here while it lives; with
// nothing registered every bundle load is "no asset", never a stand-in success.

#include <memory>
#include <string_view>

#include "platform/bundles/assets.h"

namespace Vantor {

class BundleAssets {
 public:
  virtual ~BundleAssets() = default;
  // The asset named `asset` (its full path inside the bundle) of that kind in the loaded bundle
  // `bundle` (lower-case name), or none when that bundle is not loaded or lacks the asset.
  virtual std::shared_ptr<const engine::Asset> LoadAsset(std::string_view bundle, std::string_view asset,
                                                         engine::AssetKind kind) = 0;

  // The registered source, or none.
  static BundleAssets* Current();
  static void Register(BundleAssets* source);
  // Clears the registration only when `source` is the registered one.
  static void Unregister(BundleAssets* source);
};

}  // namespace Vantor
