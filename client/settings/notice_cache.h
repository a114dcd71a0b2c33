#pragma once
// The notice pictures kept on this device, one entry per picture file name: the picture's PNG
// bytes and a small record (its size and where the bytes are), both in the persistent data folder.
// An entry is used only when it checks out (the record reads, the bytes decode to the recorded
// size); one that does not is removed, so the picture is fetched again. A name that could leave
// the folder is never cached.
//
//   "https://host/notice/SPRING.png" -> <data>/SPRING (the record) and <data>/SPRING_IMAGE (PNG)

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/record.h"
#include "platform/ui/image.h"

namespace Fablemint {

struct NoticeFileData {
  int WIDTH = 0;
  int HEIGHT = 0;
  std::string IMAGE_PATH;
  VT_RECORD(NoticeFileData, WIDTH, HEIGHT, IMAGE_PATH)
};

class NoticeCache {
 public:
  static constexpr std::string_view kIMAGE_SUFFIX = "_IMAGE";

  // The record file of a picture address: the text before its last ".png", after its last "/";
  // none when that is empty, "." or "..", or holds a character a file name must not.
  [[nodiscard]] static std::optional<std::filesystem::path> RecordPath(std::string_view imagePath);
  [[nodiscard]] static bool Has(std::string_view imagePath);
  // The cached picture, or none (a bad entry is removed).
  [[nodiscard]] static std::shared_ptr<engine::Image> Read(std::string_view imagePath);
  // The bytes first, then the record, each replaced whole: a failure between leaves no record.
  static bool Write(std::string_view imagePath, const engine::Image& image);
};

}  // namespace Fablemint
