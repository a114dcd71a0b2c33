/*
 * Handles the picture file of a share from a fresh name to deletion, and maps the activity's
 * result text to a number.
 */
#include "client/bridges/social_post.h"

#include "client/core/util_manager.h"
#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "platform/ui/image.h"

namespace Vantor {

std::filesystem::path NewTemporaryPicturePath() {
  return engine::Folders::persistentData() / (UtilManager::GetNewGuid() + ".png");
}

bool WriteTemporaryPicture(const std::shared_ptr<const engine::Image>& texture,
                           const std::filesystem::path& path) {
  if (texture == nullptr) {
    engine::LogWarning("share: no picture to write");
    return false;
  }
  // This error isn't checked here: if the folder is missing, SavePng fails and reports it.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (!texture->SavePng(path, error)) {
    engine::LogWarning("share: the picture could not be written: {}", error);
    return false;
  }
  return true;
}

void DeleteTemporaryPicture(std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  // The non-throwing form; a file that is already gone is not an error. The path is cleared even
  // when deletion fails, so it isn't tried again.
  std::filesystem::remove(path, ec);
  if (ec) engine::LogWarning("share: the temporary picture could not be deleted: {}", ec.message());
  path.clear();
}

// FinishPost casts these numbers to the caller's result enum, so its values must follow the same
// order.
std::optional<int> PostResultCode(std::string_view result) {
  if (result == "Success") return 0;
  if (result == "Cancel") return 1;
  if (result == "Error") return 2;
  return std::nullopt;
}

}  // namespace Vantor
