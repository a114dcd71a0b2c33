/*
 * Loads sprite atlases, each a JSON document naming a picture and the rectangles in it. Resource
 * finds the file, hands its text to FromJson and keeps the result in one static cache by path.
 * FromJson returns either a finished atlas or null with the reason in `error`, which Resource
 * logs.
 */
#include "platform/ui/atlas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/log.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>> cache;
  return cache;
}

// The length must match exactly; fractions are cut, so 1.9 reads as 1. On false `out` may be
// partly filled.
bool ReadInts(const nlohmann::json& v, int* out, int n) {
  if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<std::size_t>(i)].is_number()) return false;
    out[i] = v[static_cast<std::size_t>(i)].get<int>();
  }
  return true;
}

}  // namespace

UIAtlas::UIAtlas(std::string name, std::shared_ptr<const Image> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {}

const AtlasSprite* UIAtlas::GetSprite(std::string_view sprite) const {
  auto it = sprites_.find(sprite);
  return it == sprites_.end() ? nullptr : &it->second;
}

void UIAtlas::AddSprite(AtlasSprite sprite) {
  // The key is copied first because the sprite is moved from in the next statement. A repeated
  // name replaces the earlier sprite.
  std::string key = sprite.name;
  sprites_[std::move(key)] = std::move(sprite);
}

std::shared_ptr<UIAtlas> UIAtlas::FromJson(std::string_view name, std::string_view json_text,
                                           const std::filesystem::path& base, std::string& error) {
  const auto doc = nlohmann::json::parse(json_text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  if (!doc.contains("texture") || !doc["texture"].is_string()) {
    error = "no \"texture\"";
    return nullptr;
  }
  // Resource passes the resources root as `base`, so the texture path counts from there, not from
  // the atlas's own folder.
  auto image = Image::Load(base / doc["texture"].get<std::string>(), error);
  if (!image) return nullptr;
  auto atlas = std::make_shared<UIAtlas>(std::string(name), image);
  for (const auto& s : doc.value("sprites", nlohmann::json::array())) {
    AtlasSprite sp;
    int rect[4] = {};
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("rect") ||
        !ReadInts(s["rect"], rect, 4)) {
      error = "a sprite needs a \"name\" and a \"rect\" of four numbers";
      return nullptr;
    }
    sp.name = s["name"].get<std::string>();
    sp.x = rect[0];
    sp.y = rect[1];
    sp.width = rect[2];
    sp.height = rect[3];
    // In a picture 64 wide, x 48 with width 16 just fits and width 17 is refused. One bad sprite
    // rejects the whole atlas.
    if (sp.x < 0 || sp.y < 0 || sp.width <= 0 || sp.height <= 0 || sp.x + sp.width > image->width() ||
        sp.y + sp.height > image->height()) {
      error = "sprite \"" + sp.name + "\" lies outside the picture";
      return nullptr;
    }
    if (int b[4] = {}; s.contains("border")) {
      if (!ReadInts(s["border"], b, 4)) {
        error = "sprite \"" + sp.name + "\": border is four numbers";
        return nullptr;
      }
      sp.borderLeft = b[0];
      sp.borderBottom = b[1];
      sp.borderRight = b[2];
      sp.borderTop = b[3];
    }
    atlas->AddSprite(std::move(sp));
  }
  return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::Resource(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::filesystem::path file = Folders::resources() / std::string(path);
  if (file.extension() != ".json") file += ".json";
  std::ifstream in(file, std::ios::binary);
  std::shared_ptr<UIAtlas> atlas;
  if (!in) {
    LogWarning("atlas {} not found", path);
  } else {
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string error;
    atlas = FromJson(path, ss.str(), Folders::resources(), error);
    if (!atlas) LogWarning("atlas {} not loaded: {}", path, error);
  }
  // A failure is stored as null too, so a missing atlas is warned about once and not looked for
  // again until ClearCache.
  cache.emplace(std::string(path), atlas);
  return atlas;
}

// Atlases still held elsewhere live on; the next Resource call for the same path loads a separate
// copy.
void UIAtlas::ClearCache() { Cache().clear(); }

}  // namespace engine
