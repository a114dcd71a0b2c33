/*
 * Maps the names that content uses onto files. A name is first checked as a relative path, then
 * joined under the resources folder or the built-in folder. Resource lookup also searches for an
 * extension, while built-in paths are returned without checking that the file exists.
 */
#include "platform/storage/resources.h"

#include <algorithm>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {

namespace fs = std::filesystem;

bool IsSafeRelativePath(std::string_view path) {
  // Joining an absolute path with `/` would discard the folder in front of it, and an embedded
  // null would cut the name short when it reaches the system.
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
  if (path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Runs while `start` equals the size too, so that a trailing slash is seen: "a/" gives "a", then
  // an empty part at 2, and is refused.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") return false;
    // "Sound/BGM/" + an empty name leaves a trailing slash: not a file.
    if (part.empty()) return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> BuiltinResources::Find(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) {
  if (!IsSafeRelativePath(path)) {
    if (!path.empty()) LogWarning("refused resource path \"{}\"", path);
    return std::nullopt;
  }
  const fs::path wanted = Folders::resources() / fs::path(std::string(path));
  std::error_code ec;
  if (fs::is_regular_file(wanted, ec)) return wanted;
  if (extensions.size() > 0) {
    for (std::string_view ext : extensions) {
      fs::path candidate = wanted;
      // `+=` appends to the name and keeps dots already in it: "v1.2" becomes "v1.2.json".
      candidate += ext;
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
  }
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(wanted.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().stem() == wanted.filename()) matches.push_back(it->path());
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified. Sorting makes the choice repeatable: with Confirm.ogg and
  // Confirm.wav present, the .ogg file is returned.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

std::optional<std::string> BuiltinResources::ReadText(std::string_view path) {
  // The order is the priority: after an exact match, a .json file wins over a .txt file of the
  // same name.
  const auto file = Find(path, {".json", ".txt", ".asset", ".bytes"});
  if (!file) return std::nullopt;
  return ReadWholeFile(*file);
}

std::optional<fs::path> BuiltinFiles::Path(std::string_view path) {
  if (!IsSafeRelativePath(path)) {
    LogWarning("refused built-in file path \"{}\"", path);
    return std::nullopt;
  }
  return Folders::builtinFiles() / fs::path(std::string(path));
}

std::string BuiltinFiles::Address(std::string_view path) {
  if (Fetched()) return Folders::builtinHost() + std::string(path);
  return "file://" + Folders::builtinFiles().string() + "/" + std::string(path);
}

bool BuiltinFiles::Fetched() { return !Folders::builtinHost().empty(); }

}  // namespace engine
