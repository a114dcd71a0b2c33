#pragma once
// Writes a content version: OUTPUT/AOS/{V}/ with "BundleData.json", the manifest bundle and one
// bundle per category that has content. Every file is written whole (temporary file, then
// rename), and bundle files of categories that no longer have content are removed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/bundles/hash.h"
#include "tools/pack/content.h"
#include "tools/pack/lint_report.h"

namespace pack {

inline constexpr const char* kDefaultAssetPrefix = "Assets/Editor Default Resources/BundleResources/";
inline constexpr const char* kManifestBundleName = "AOS";

struct PackOptions {
  int version = 1;
  std::string assetPrefix = kDefaultAssetPrefix;  // put in front of every asset path
};

struct PackResult {
  bool ok = false;
  std::filesystem::path folder;                   // OUTPUT/AOS/{V}
  std::map<std::string, engine::BundleHash> hashes;  // every bundle, the manifest included
  std::map<std::string, std::uint64_t> sizes;
};

PackResult WriteVersion(const Content& content, const std::filesystem::path& output, const PackOptions& options,
                        LintReport& report);

}  // namespace pack
