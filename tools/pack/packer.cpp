/*
 * Turns the content held in memory into the files of one version folder. Each bundle is built,
 * hashed and written first, because the manifest lists those hashes and the description in turn
 * carries the hash of the manifest. Leftover bundles are removed last. A failed write is reported
 * and returns at once with ok still false, so the files written before it stay.
 */
#include "tools/pack/packer.h"

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_description.h"
#include "platform/bundles/manifest.h"
#include "platform/storage/atomic_file.h"
#include "tools/pack/categories.h"

namespace pack {

namespace fs = std::filesystem;

namespace {
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  // A view, not a copy: the bytes must outlive its use.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

PackResult WriteVersion(const Content& content, const fs::path& output, const PackOptions& options,
                        LintReport& report) {
  PackResult result;
  result.folder = output / "AOS" / std::to_string(options.version);
  std::error_code ec;
  fs::create_directories(result.folder, ec);
  if (ec) {
    report.Error(result.folder.string(), 0, "", "cannot be created: " + ec.message());
    return result;
  }
  auto write = [&](const std::string& file, std::string_view bytes) {
    if (engine::WriteFileAtomically(result.folder / file, bytes)) return true;
    report.Error((result.folder / file).string(), 0, "", "cannot be written");
    return false;
  };

  std::vector<engine::BundleManifest::Entry> entries;
  engine::BundleDescription description;
  description.manifestName = kManifestBundleName;
  for (const auto& [bundle, assets] : content.bundles) {
    // An empty bundle gets no file and no hash, so the last loop treats its category as lost.
    if (assets.empty()) continue;
    engine::BundleWriter writer;
    for (const auto& [path, asset] : assets) writer.Add(options.assetPrefix + path, asset.kind, asset.bytes);
    auto file = writer.Finish();
    auto hash = engine::BundleHash::Of(file);
    if (!write(bundle, AsText(file))) return result;
    entries.push_back({bundle, hash});
    result.hashes[bundle] = hash;
    result.sizes[bundle] = file.size();
    // The description counts content bundles only; the manifest's size goes into result.sizes but
    // not into totalSize.
    description.bundleSizes[bundle] = static_cast<double>(file.size());
    description.totalSize += static_cast<double>(file.size());
  }

  engine::BundleWriter manifest;
  manifest.Add(std::string(engine::kManifestAssetName), engine::AssetKind::kManifest,
               engine::BundleManifest::Encode(entries));
  auto manifestFile = manifest.Finish();
  auto manifestHash = engine::BundleHash::Of(manifestFile);
  if (!write(kManifestBundleName, AsText(manifestFile))) return result;
  result.hashes[kManifestBundleName] = manifestHash;
  result.sizes[kManifestBundleName] = manifestFile.size();
  description.hash = manifestHash.ToString();
  // Comes after everything it describes, so a failure above leaves an earlier description in
  // place.
  if (!write(std::string(engine::kBundleDescriptionFile), description.ToJson())) return result;

  // A category that lost all its content must not leave its old bundle beside the new manifest.
  for (auto category : kBundleCategories) {
    auto name = LowerCase(category);
    // A file that was never there is no error, and a failed removal does not fail the pack.
    if (result.hashes.count(name) == 0) fs::remove(result.folder / name, ec);
  }
  result.ok = true;
  return result;
}

}  // namespace pack
