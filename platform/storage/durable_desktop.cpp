#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/durable.h"

namespace engine {

bool MakeDurable(const std::filesystem::path& folder) {
  // The rename is only durable once the folder entry is on the disk too.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void PersistSoon() {}

}  // namespace engine
