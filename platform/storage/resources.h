#pragma once
// The built-in resources (screen templates, local texts, sounds, fonts, settings assets) and the
// built-in file folder (the content that ships with the build).
//
// A resource is asked for by its path under the resources folder without an extension, as
// "Scripts/English/STRING_LOCAL" or "Sound/Effect/Confirm"; the file may carry any extension.
// Paths come from content (music and voice names), so a path that is absolute or climbs out of
// its folder ("..") is refused rather than opened.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True for a relative path with no ".." part and no empty name, safe to join under a folder.
bool IsSafeRelativePath(std::string_view path);

class BuiltinResources {
 public:
  // The file of that resource: the exact file when `path` names one, else the file in its folder
  // whose name without extension is the last part of `path` (the first extension in `extensions`
  // that exists; any extension, in name order, when the list is empty). None when absent or unsafe.
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::initializer_list<std::string_view> extensions = {});
  // The resource read as text (.json, .txt, .asset, .bytes, or no extension).
  static std::optional<std::string> ReadText(std::string_view path);
};

class BuiltinFiles {
 public:
  // The file under the built-in file folder, or none when the path is unsafe.
  static std::optional<std::filesystem::path> Path(std::string_view path);
  // "file://" + folder + "/" + path: the address form that the content loaders log and compare;
  // the built-in host's address + path when the files are fetched (Folders::builtinHost).
  static std::string Address(std::string_view path);
  // Whether the built-in files are fetched from a content host rather than read from the folder.
  static bool Fetched();
};

}  // namespace engine
