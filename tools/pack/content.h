#pragma once
// A content source folder read into memory: one bundle per top-level folder named after a bundle
// category, and in each the assets under their asset paths. Sources that need rendering (SVG
// pictures, sprite atlases, synthesised sounds) are rendered while reading; every problem is
// reported to the lint report with the source file it comes from.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/bundles/assets.h"
#include "tools/pack/lint_report.h"

namespace pack {

struct ContentAsset {
  std::string bundle;  // "scripts"
  std::string path;    // "Scripts/VALUE.json": the asset path without the name prefix
  std::string source;  // "scripts/Scripts/VALUE.json": the file it came from, for messages
  engine::AssetKind kind = engine::AssetKind::kBinary;
  std::vector<std::uint8_t> bytes;     // the payload as the bundle stores it
  std::optional<nlohmann::json> json;  // parsed JSON of text assets and stored objects
  std::set<std::string> sprites;       // sprite names of an atlas
};

struct Content {
  // bundle name -> asset path -> asset
  std::map<std::string, std::map<std::string, ContentAsset>> bundles;

  [[nodiscard]] const ContentAsset* Find(const std::string& bundle, const std::string& path) const;
  [[nodiscard]] std::size_t assetCount() const;
};

// Called with (done, total) as sources are rendered; from worker threads, one call at a time.
using ProgressFn = std::function<void(std::size_t, std::size_t)>;

class RenderCache;

struct ReadOptions {
  bool render = true;            // false: check pictures and sounds without making them (a lint)
  RenderCache* cache = nullptr;  // renders of unchanged sources, when given
};

Content ReadContent(const std::filesystem::path& source, LintReport& report, const ProgressFn& progress = {},
                    const ReadOptions& options = {});

}  // namespace pack
