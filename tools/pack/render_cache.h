#pragma once
// Renders of sources whose inputs did not change, kept in a folder between packs: drawing the
// pictures and synthesising and encoding the sounds takes seconds of CPU, reading them back takes
// milliseconds. An entry is named by the content hash of everything its render reads (the
// packer's own program, the source's place and bytes, an atlas's pictures), so any change to an
// input is a miss and nothing stale is ever used. Safe to use from the reading workers at once.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/pack/content.h"

namespace pack {

class RenderCache {
 public:
  explicit RenderCache(std::filesystem::path folder);

  // The name of the entry for these inputs (the packer's own identity is always part of it).
  [[nodiscard]] std::string Key(const std::vector<std::string>& inputs) const;
  // The assets stored under `key`, with `source` as the file they came from; none on a miss or a
  // damaged entry.
  std::optional<std::vector<ContentAsset>> Load(const std::string& key, const std::string& source);
  void Store(const std::string& key, const std::vector<ContentAsset>& assets);
  // Removes the entries that this run neither read nor wrote, so the folder holds one pack's renders.
  void Prune();

  [[nodiscard]] std::size_t hits() const { return hits_; }
  [[nodiscard]] std::size_t misses() const { return misses_; }

 private:
  void Used(const std::string& key);

  std::filesystem::path folder_;
  std::string identity_;
  std::mutex mutex_;
  std::set<std::string> used_;
  std::atomic<std::size_t> hits_{0};
  std::atomic<std::size_t> misses_{0};
};

}  // namespace pack
