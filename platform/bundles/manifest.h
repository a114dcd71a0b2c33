#pragma once
// The manifest: every content bundle's name and hash, in the order the bundles are fetched. It is
// the one asset "AssetBundleManifest" of the manifest bundle.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/assets.h"
#include "platform/bundles/hash.h"

namespace engine {

inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";

// Bundle names become file names in the cache and on the content server, so only plain names are
// accepted: 1 to 64 of A-Z a-z 0-9 _ . -, starting with a letter or digit.
bool IsSafeBundleName(std::string_view name);

class BundleManifest : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::kManifest;
  struct Entry {
    std::string name;
    BundleHash hash;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  static std::vector<std::uint8_t> Encode(const std::vector<Entry>& entries);
  // Fails on an unsafe or repeated name or a malformed hash.
  bool Decode(std::vector<std::uint8_t> raw, std::string& error);

  [[nodiscard]] std::vector<std::string> GetAllAssetBundles() const;
  [[nodiscard]] std::optional<BundleHash> GetAssetBundleHash(std::string_view bundle) const;
  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

 protected:
  void Release() override { std::vector<Entry>().swap(entries_); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
