#pragma once
// Where the game keeps and finds its files on the desktop.
//
//   persistent data  $XDG_DATA_HOME/veridane (~/.local/share/veridane): preferences, saved pictures
//   cache            $XDG_CACHE_HOME/veridane (~/.cache/veridane): downloaded bundles
//   resources        the built-in resources (screen templates, local texts, sounds, fonts)
//   built-in files   the content that ships with the build, copied before any download
//
// In the browser the built-in files are not in a folder: they are the content host's copy of the
// version they belong to, fetched from its address ("https://host/AOS/3/"), the built-in host.
//
// Each can be set by a command-line setting or by the test fixture; the environment variables
// VT_DATA_DIR, VT_CACHE_DIR, VT_RESOURCE_DIR and VT_BUILTIN_DIR override the defaults.

#include <filesystem>
#include <string>

namespace engine {

class Folders {
 public:
  static std::filesystem::path persistentData();
  static std::filesystem::path cache();
  static std::filesystem::path resources();
  static std::filesystem::path builtinFiles();
  // The address the built-in files are fetched from, ending in "/"; empty: they are in the folder.
  static const std::string& builtinHost();

  static void SetPersistentData(std::filesystem::path p);
  static void SetCache(std::filesystem::path p);
  static void SetResources(std::filesystem::path p);
  static void SetBuiltinFiles(std::filesystem::path p);
  static void SetBuiltinHost(std::string address);
  // Back to the defaults (environment, then XDG, then the build's own folders).
  static void Reset();
};

}  // namespace engine
