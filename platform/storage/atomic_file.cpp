/*
 * Replaces files by writing a temporary one, flushing it and renaming it over the target, and
 * reads them back with the reason for a failure kept. The order of flush, rename and folder flush
 * is what makes a replacement survive a crash. ReadWholeFile is the short form of ReadStoredFile
 * for callers that need no reason.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"
#include "platform/storage/durable.h"

namespace engine {
namespace {

// write() may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the other
// 6. An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
  // The rename is only durable once the folder entry is on the disk too.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // Beside the target, because rename cannot cross file systems; the process id keeps two running
  // programs off each other's temporary file.
  const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(::getpid());
  // A replaced file keeps its permissions, so one narrowed to its owner stays that way.
  struct stat existing {};
  // An old file with mode 0600 gives a temporary one created with 0600; with no old file it is
  // 0644, less the umask.
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 0777) : 0644;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    LogError("cannot write {}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  // Flushed before the rename, or a power cut could leave the new name on contents that never
  // reached the disk.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close() may overwrite errno before it is logged.
  const int saved_errno = errno;
  ::close(fd);
  if (!written) {
    LogError("cannot write {}: {}", temp.string(), std::strerror(saved_errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    LogError("cannot replace {}: {}", path.string(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is only durable once the folder entry is lasting too.
  MakeDurable(path.parent_path());
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  StoredFile file = ReadStoredFile(path);
  if (file.status != StoredFile::Status::kRead) return std::nullopt;
  return std::move(file.bytes);
}

StoredFile ReadStoredFile(const std::filesystem::path& path) {
  StoredFile file;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // The status is already kMissing. ENOTDIR means that a parent in the path is a file, so
    // nothing can be there either.
    if (errno == ENOENT || errno == ENOTDIR) return file;
    file.status = StoredFile::Status::kUnreadable;
    file.error = std::strerror(errno);
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    file.status = StoredFile::Status::kNotAFile;
    file.error = "not a file";
    return file;
  }
  // Plain reads: a stream would throw on some read errors instead of reporting them.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    file.status = StoredFile::Status::kUnreadable;
    file.error = std::strerror(errno);
    return file;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      file.bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      file.status = StoredFile::Status::kRead;
      break;
    } else if (errno != EINTR) {
      file.status = StoredFile::Status::kUnreadable;
      file.error = std::strerror(errno);
      // Drops what was read so far, so a partial file is never taken for a whole one.
      file.bytes.clear();
      break;
    }
  }
  ::close(fd);
  return file;
}

bool SetAsideDamaged(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path aside = path;
  aside += ".damaged";
  std::filesystem::remove_all(aside, ec);
  std::filesystem::rename(path, aside, ec);
  // A failed rename counts only while something still stands at `path`; if nothing is there, the
  // place is free.
  if (ec && std::filesystem::exists(path)) {
    LogError("cannot move the damaged {} aside: {}", path.string(), ec.message());
    return false;
  }
  LogInfo("{} was damaged; kept as {}", path.string(), aside.string());
  return true;
}

}  // namespace engine
