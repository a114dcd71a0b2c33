/*
 * Finds the program's folders on first use and remembers them in one shared State. A folder set by
 * a setter wins over the environment, and later changes to the environment go unnoticed until
 * Reset.
 */
#include "platform/storage/folders.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#ifndef VT_DEFAULT_RESOURCE_DIR
#define VT_DEFAULT_RESOURCE_DIR "resources"
#endif
#ifndef VT_DEFAULT_BUILTIN_DIR
#define VT_DEFAULT_BUILTIN_DIR "builtin"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
  std::optional<fs::path> data, cache, resources, builtin;
  std::string builtinHost;
};
State& S() {
  static State s;
  return s;
}

std::optional<fs::path> Env(const char* name) {
  const char* v = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read on the main thread
  // A variable set to nothing counts as unset.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return fs::path(v);
}

// XDG_CACHE_HOME "/x" gives "/x/veridane"; without it, HOME "/home/u" gives
// "/home/u/.cache/veridane". The temporary folder is the last resort.
fs::path Xdg(const char* var, const char* fallback) {
  if (auto p = Env(var)) return *p / "veridane";
  if (auto home = Env("HOME")) return *home / fallback / "veridane";
  return fs::temp_directory_path() / "veridane";
}

fs::path Ensure(fs::path p) {
  std::error_code ec;
  // An error is not reported here; it shows when a file in the folder is opened.
  fs::create_directories(p, ec);
  return p;
}

}  // namespace

fs::path Folders::persistentData() {
  // VT_DATA_DIR is used exactly as given, with no "veridane" added.
  if (!S().data) S().data = Env("VT_DATA_DIR").value_or(Xdg("XDG_DATA_HOME", ".local/share"));
  return Ensure(*S().data);
}

fs::path Folders::cache() {
  if (!S().cache) S().cache = Env("VT_CACHE_DIR").value_or(Xdg("XDG_CACHE_HOME", ".cache"));
  return Ensure(*S().cache);
}

fs::path Folders::resources() {
  // Unlike the data and cache folders, this one is not created when absent.
  if (!S().resources) S().resources = Env("VT_RESOURCE_DIR").value_or(fs::path(VT_DEFAULT_RESOURCE_DIR));
  return *S().resources;
}

fs::path Folders::builtinFiles() {
  if (!S().builtin) S().builtin = Env("VT_BUILTIN_DIR").value_or(fs::path(VT_DEFAULT_BUILTIN_DIR));
  return *S().builtin;
}

const std::string& Folders::builtinHost() { return S().builtinHost; }

void Folders::SetPersistentData(fs::path p) { S().data = std::move(p); }
void Folders::SetCache(fs::path p) { S().cache = std::move(p); }
void Folders::SetResources(fs::path p) { S().resources = std::move(p); }
void Folders::SetBuiltinFiles(fs::path p) { S().builtin = std::move(p); }
void Folders::SetBuiltinHost(std::string address) {
  // "a/b" becomes "a/b/", so a file name can be appended directly; an empty address stays empty.
  if (!address.empty() && address.back() != '/') address += '/';
  S().builtinHost = std::move(address);
}
void Folders::Reset() { S() = State{}; }

}  // namespace engine
