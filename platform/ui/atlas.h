#pragma once
// UIAtlas: one picture and the named rectangles of the sprites cut from it. A built-in atlas is a
// JSON file under the resources ("Atlas/Common" is resources/Atlas/Common.json):
//
//   {"texture": "Atlas/Common.png",
//    "sprites": [{"name": "Button", "rect": [0, 0, 64, 32], "border": [8, 8, 8, 8]}]}
//
// `rect` is x, y, width, height in pixels from the picture's top-left corner; `border` (left,
// bottom, right, top) is the part that a sliced sprite keeps unstretched.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/image.h"

namespace engine {

struct AtlasSprite {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  [[nodiscard]] bool hasBorder() const { return (borderLeft | borderBottom | borderRight | borderTop) != 0; }
};

class UIAtlas {
 public:
  UIAtlas(std::string name, std::shared_ptr<const Image> texture);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::shared_ptr<const Image>& texture() const { return texture_; }
  [[nodiscard]] const AtlasSprite* GetSprite(std::string_view sprite) const;
  void AddSprite(AtlasSprite sprite);
  [[nodiscard]] std::size_t spriteCount() const { return sprites_.size(); }

  // Reads an atlas description (the JSON above) whose picture path is relative to `base`.
  static std::shared_ptr<UIAtlas> FromJson(std::string_view name, std::string_view json_text,
                                           const std::filesystem::path& base, std::string& error);
  // A built-in atlas by resource path, loaded once; null (logged) when missing.
  static std::shared_ptr<UIAtlas> Resource(std::string_view path);
  static void ClearCache();

 private:
  std::string name_;
  std::shared_ptr<const Image> texture_;
  std::map<std::string, AtlasSprite, std::less<>> sprites_;
};

}  // namespace engine
