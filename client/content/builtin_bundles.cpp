/*
 * Serves assets from bundle files in the built-in folder. The first request for a bundle reads and
 * opens its file, and the map keeps the outcome, so later requests for it skip the disk.
 */
#include "client/content/builtin_bundles.h"

#include <cstdint>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace Vantor {

std::shared_ptr<const engine::Asset> BuiltinBundles::LoadAsset(std::string_view bundle, std::string_view asset,
                                                               engine::AssetKind kind) {
  auto it = bundles_.find(bundle);
  if (it == bundles_.end()) {
    std::shared_ptr<engine::Bundle> open;
    const auto file = engine::Folders::builtinFiles() / std::string(bundle);
    // An unreadable file leaves the entry null without a log line here; one that is read but
    // cannot be opened is logged.
    if (const auto bytes = engine::ReadWholeFile(file)) {
      std::string error;
      open = engine::Bundle::Open(std::string(bundle), std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
                                  error);
      if (!open) engine::LogError("bundle {}: {}", file.string(), error);
    }
    it = bundles_.emplace(std::string(bundle), std::move(open)).first;  // a missing one is not retried
  }
  return it->second ? it->second->LoadAsset(asset, kind) : nullptr;
}

}  // namespace Vantor
