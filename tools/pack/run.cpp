/*
 * Runs the whole command: parse the options, read the content, lint it, then compare, stop or
 * write. Each stage adds to one LintReport, and the later checks run only while it holds no
 * errors. Messages are printed before anything is written to the version folder, and one error is
 * enough to stop there. The render cache exists only for a real pack, is handed to the reader by
 * pointer, and is pruned after a successful write.
 */
#include "tools/pack/run.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tools/pack/compat.h"
#include "tools/pack/content.h"
#include "tools/pack/lint.h"
#include "tools/pack/packer.h"
#include "tools/pack/progress.h"
#include "tools/pack/render_cache.h"
#include "tools/pack/route_lint.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Beside the output folder, not in it: a content host serves everything under its folder.
fs::path DefaultCacheFolder(const std::string& output) {
  fs::path out = fs::absolute(output).lexically_normal();
  // A trailing slash leaves an empty filename: "/w/out/" becomes "/w/out", and the cache
  // "/w/out.pack-cache". Without this step the cache would land inside the output folder.
  if (out.filename().empty()) out = out.parent_path();
  return out.parent_path() / (out.filename().string() + ".pack-cache");
}

}  // namespace

int RunPack(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  CLI::App app{"Packs a content source folder into the bundles of one content version."};
  bool lintOnly = false;
  PackOptions options;
  std::string source;
  std::string output;
  std::string cacheDir;
  std::string compatWith;
  bool noCache = false;
  app.add_flag("--lint-only", lintOnly, "check the content and write nothing (pictures and sounds are checked, not made)");
  app.add_option("--cache", cacheDir, "where renders of unchanged sources are kept (default OUTPUT_DIR.pack-cache, beside it)");
  app.add_flag("--no-cache", noCache, "render every picture and sound again");
  app.add_option("--compat", compatWith,
                 "OLD_PACKED_DIR: list what saved progress of that packed version SOURCE_DIR would break; writes nothing")
      ->check(CLI::ExistingDirectory);
  app.add_option("--version", options.version, "content version V; the bundles go to OUTPUT_DIR/AOS/V/")
      ->check(CLI::Range(0, 1'000'000'000));
  app.add_option("--prefix", options.assetPrefix, "folder put in front of every asset name");
  app.add_option("SOURCE_DIR", source, "content source: one folder per bundle")->required();
  app.add_option("OUTPUT_DIR", output, "where AOS/V/ is written");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help by throwing, with exit code 0; that is a success and goes to
    // `out`.
    if (e.get_exit_code() == 0) {
      std::fputs(app.help().c_str(), out);
      return 0;
    }
    std::fprintf(err, "veridane-pack: %s\n", e.what());
    return 2;
  }
  // Must precede the OUTPUT_DIR check, since a comparison needs no output folder; it also keeps
  // the cache from being created.
  if (!compatWith.empty()) lintOnly = true;  // a comparison writes nothing
  if (!lintOnly && output.empty()) {
    std::fprintf(err, "veridane-pack: OUTPUT_DIR is needed unless --lint-only is given\n");
    return 2;
  }
  if (!fs::is_directory(source)) {
    std::fprintf(err, "veridane-pack: %s is not a folder\n", source.c_str());
    return 2;
  }

  LintReport report;
  Content content;
  std::optional<RenderCache> cache;
  if (!lintOnly && !noCache) cache.emplace(cacheDir.empty() ? DefaultCacheFolder(output) : fs::path(cacheDir));
  if (!lintOnly) {
    std::error_code ignored;
    fs::remove_all(fs::path(output) / ".pack-cache", ignored);  // where the first cache lived, served with the content
  }
  {
    // The inner scope ends the bar before the first message is printed, so its line is cleared by
    // then.
    ProgressBar bar(out, ::isatty(::fileno(out)) != 0);
    // The first value asks for real renders, which a lint run does not need; a null cache means
    // nothing is reused.
    ReadOptions read{!lintOnly, cache ? &*cache : nullptr};
    content = ReadContent(
        source, report,
        [&](std::size_t done, std::size_t total) {
          bar.Update(done, total, lintOnly ? "reading and checking sources" : "reading and rendering sources");
        },
        read);
  }
  LintContent(content, report);
  // Routes need a story that holds together; its own faults are named by the checks above.
  if (report.errorCount() == 0) LintRoutes(content, report);
  // The count is read again because the route check may have added errors since the last test.
  if (!compatWith.empty() && report.errorCount() == 0) CheckCompatibility(compatWith, content, report);
  // Warnings are printed here too, but only errors change the exit status.
  for (const auto& m : report.Sorted()) std::fprintf(err, "%s\n", m.ToString().c_str());
  const int errors = report.errorCount();
  if (errors > 0) {
    std::fprintf(err, "veridane-pack: %d error%s in %s; nothing written\n", errors, errors == 1 ? "" : "s",
                 source.c_str());
    return 1;
  }
  if (!compatWith.empty()) {
    std::fprintf(out, "%s keeps the saved progress of %s\n", source.c_str(), compatWith.c_str());
    return 0;
  }
  if (lintOnly) {
    std::fprintf(out, "%s: %zu assets in %zu bundles, no errors\n", source.c_str(), content.assetCount(),
                 content.bundles.size());
    return 0;
  }
  auto result = WriteVersion(content, output, options, report);
  if (!result.ok) {
    // The report held no errors before WriteVersion, so those found now come from writing.
    // Warnings were already printed above and are skipped.
    for (const auto& m : report.Sorted()) {
      if (m.severity == Severity::kError) std::fprintf(err, "%s\n", m.ToString().c_str());
    }
    return 1;
  }
  if (cache) {
    // Waits for a successful write, so a pack that fails keeps its older renders for the next try.
    cache->Prune();
    std::fprintf(out, "renders: %zu reused, %zu made\n", cache->hits(), cache->misses());
  }
  for (const auto& [name, hash] : result.hashes) {
    std::fprintf(out, "%-12s %10llu bytes  %s\n", name.c_str(), static_cast<unsigned long long>(result.sizes[name]),
                 hash.ToString().c_str());
  }
  std::fprintf(out, "wrote %s\n", result.folder.c_str());
  return 0;
}

}  // namespace pack
