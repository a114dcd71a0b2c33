#pragma once
// Files that are replaced whole: a reader (or the next run after a kill) sees the old contents or
// the new ones, never a mix or a truncated file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk, renames it over
// `path` and flushes the folder. Returns false (and leaves any old file as it was) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
