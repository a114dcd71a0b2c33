/*
 * Lists the files under those top-level folders whose names are bundle categories, converts them
 * on up to eight threads and merges the results into one asset map per bundle. ReadContent drives
 * this: Scan returns a sorted list, pictures named by atlases are taken out, and workers claim
 * list positions and fill the result slot of the same position. The merge waits for the workers
 * and then runs on one thread in list order, so thread timing does not decide which of two
 * clashing files wins.
 */
#include "tools/pack/content.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "tools/pack/categories.h"
#include "tools/pack/convert.h"

namespace pack {

namespace fs = std::filesystem;

const ContentAsset* Content::Find(const std::string& bundle, const std::string& path) const {
  auto b = bundles.find(bundle);
  if (b == bundles.end()) return nullptr;
  auto a = b->second.find(path);
  return a == b->second.end() ? nullptr : &a->second;
}

std::size_t Content::assetCount() const {
  std::size_t n = 0;
  for (const auto& [name, assets] : bundles) n += assets.size();
  return n;
}

namespace {

bool Hidden(const fs::path& relative) {
  for (const auto& part : relative) {
    if (!part.empty() && part.string().front() == '.') return true;
  }
  return false;
}

std::vector<SourceFile> Scan(const fs::path& source, LintReport& report) {
  std::vector<SourceFile> files;
  std::error_code ec;
  std::vector<fs::path> tops;
  for (const auto& e : fs::directory_iterator(source, ec)) {
    if (e.is_directory(ec)) tops.push_back(e.path());
  }
  // A source folder that cannot be opened gives an iterator with no entries, so the loop is
  // skipped and ec still holds the reason.
  if (ec) report.Error(source.string(), 0, "", "cannot be read: " + ec.message());
  std::sort(tops.begin(), tops.end());
  for (const auto& top : tops) {
    std::string bundle = top.filename().string();
    if (!CategoryOfBundle(bundle)) {
      if (CategoryOfBundle(LowerCase(bundle))) {
        report.Warning(bundle + "/", "bundle folders are named in lower case (" + LowerCase(bundle) +
                                         "/); this folder is not packed");
      }
      continue;
    }
    for (const auto& e : fs::recursive_directory_iterator(top, ec)) {
      if (!e.is_regular_file(ec)) continue;
      auto relative = e.path().lexically_relative(top);
      // Notes for content authors live beside the content and are not assets.
      if (Hidden(relative) || relative.extension() == ".md") continue;
      files.push_back({bundle, relative.generic_string(), (fs::path(bundle) / relative).generic_string(),
                       e.path().lexically_normal()});
    }
  }
  // Directory order varies between systems; sorting fixes which file counts as first when two give
  // the same asset.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.display < b.display; });
  return files;
}

}  // namespace

Content ReadContent(const fs::path& source, LintReport& report, const ProgressFn& progress,
                    const ReadOptions& options) {
  auto files = Scan(source, report);
  // Pictures that make up an atlas are packed inside it, not as assets of their own.
  std::set<fs::path> spriteFiles;
  for (const auto& f : files) {
    if (!EndsWith(f.relative, ".atlas.json")) continue;
    for (auto& p : AtlasSpriteFiles(f)) spriteFiles.insert(std::move(p));
  }
  // Both paths were normalised lexically, so a sprite written as "../x.png" still matches its
  // scanned file.
  std::erase_if(files, [&](const SourceFile& f) { return spriteFiles.count(f.absolute) != 0; });

  // Sized before the threads start and never resized while they run, so workers can write to
  // different slots without a lock.
  std::vector<std::vector<ContentAsset>> results(files.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex progressMutex;
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      results[i] = ConvertFile(files[i], report, {options.render, options.cache});
      std::size_t finished = ++done;
      if (progress) {
        std::lock_guard lock(progressMutex);
        progress(finished, files.size());
      }
    }
  };
  // hardware_concurrency may return 0 when unknown, hence the lower bound. The calling thread
  // works too, so 8 workers mean 7 new threads.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  {
    std::vector<std::jthread> pool;
    for (unsigned i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
  }

  Content content;
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (auto& asset : results[i]) {
      auto& bundle = content.bundles[asset.bundle];
      auto [it, added] = bundle.emplace(asset.path, std::move(asset));
      if (!added) {
        // The message uses the entry already in the map, because asset may have been moved from
        // even though the insertion failed.
        report.Error(files[i].display, 0, "",
                     "gives the asset " + it->first + ", which " + it->second.source + " gives already");
      }
    }
  }
  return content;
}

}  // namespace pack
