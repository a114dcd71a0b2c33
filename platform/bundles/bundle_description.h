#pragma once
// "BundleData.json", the description of one content version: which file is the manifest bundle,
// its hash, and every bundle's size (for telling the player how much there is to download).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bundles/hash.h"

namespace engine {

inline constexpr std::string_view kBundleDescriptionFile = "BundleData.json";

struct BundleDescription {
  std::string manifestName;                   // "MANIFEST_NAME"
  std::string hash;                           // "HASH", the manifest bundle's hash as text
  std::map<std::string, double> bundleSizes;  // "BUNDLE_SIZE", bundle name -> bytes
  double totalSize = 0;                       // "TOTAL_SIZE"

  // Reads the JSON text. A missing key keeps its default and a key of the wrong type is an error,
  // as are a manifest name that is not a plain file name and a hash that is not 32 hex digits.
  static std::optional<BundleDescription> Parse(std::string_view text, std::string& error);
  // Written with sorted keys and a final line break, so the same description is the same file.
  [[nodiscard]] std::string ToJson() const;

  [[nodiscard]] std::optional<BundleHash> manifestHash() const { return BundleHash::Parse(hash); }
};

}  // namespace engine
