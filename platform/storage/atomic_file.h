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

// Flushes a folder's entries to the disk, so a rename inside it lasts.
void SyncFolder(const std::filesystem::path& folder);

// The whole file, or none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A kept file as read, telling apart what its owner must handle differently: a file that is not
// there, one that could not be read now (an I/O error: keep it, it may read next time), and
// something else at its place (a folder), which its owner treats like damage.
struct StoredFile {
  enum class Status { kRead, kMissing, kUnreadable, kNotAFile };
  Status status = Status::kMissing;
  std::string bytes;
  std::string error;
};
StoredFile ReadStoredFile(const std::filesystem::path& path);

// Moves a damaged file (or whatever stands at its place) aside to "<name>.damaged", replacing an
// older copy there, so it can still be looked at. True when the place is free afterwards.
bool SetAsideDamaged(const std::filesystem::path& path);

}  // namespace engine
