/*
 * Opens the shared font on the first call and keeps the result, even a null one, so a failure is
 * not retried.
 */
#include "platform/ui/font.h"

#include "platform/log/log.h"
#include "platform/storage/folders.h"

namespace engine {

Font* Font::Default() {
  static std::unique_ptr<Font> font = [] {
    std::string error;
    auto f = Open((Folders::resources() / "Fonts" / "DejaVuSans.ttf").string(), error);
    if (!f) LogError("font: the shipped font is missing: {}", error);
    return f;
  }();
  return font.get();
}

}  // namespace engine
