/*
 * Turns PNG bytes from asset bundles into images and sprite atlases for the widgets. Both loaders
 * go through Decode, which logs an unreadable picture and gives null, the same result as for an
 * asset that was not found. Atlases are shared through a cache that does not own them, while
 * single pictures are decoded on each call.
 */
#include "client/vn/vn_pictures.h"

#include <map>
#include <string>

#include "client/core/resource_manager.h"
#include "platform/bundles/assets.h"
#include "platform/log/log.h"
#include "platform/ui/texture.h"

namespace Vantor {
namespace {

std::shared_ptr<const engine::Image> Decode(const std::vector<std::uint8_t>& png, std::string_view path) {
  std::string error;
  auto image = engine::Image::Decode(png.data(), png.size(), error);
  if (!image) {
    engine::LogWarning("picture {} cannot be read: {}", path, error);
    return nullptr;
  }
  image->SetName(std::string(path));
  return image;
}

}  // namespace

std::shared_ptr<const engine::Image> LoadBundlePicture(kBUNDLE bundle, std::string_view path) {
  const auto texture = ResourceManager::Instance().LoadBundle<engine::Texture>(bundle, path, ".png");
  return texture ? Decode(texture->png, path) : nullptr;
}

std::shared_ptr<engine::UIAtlas> LoadBundleUIAtlas(kBUNDLE bundle, std::string_view path,
                                                   std::string_view extension) {
  // Atlases are shared by every line of a speaker, so they are decoded once while in use.
  static std::map<std::string, std::weak_ptr<engine::UIAtlas>, std::less<>> cache;
  const std::string key = BundleName(bundle) + "/" + std::string(path) + std::string(extension);
  // The lookup adds an empty entry for a new key. It stays empty when loading fails, so a later
  // call tries again.
  if (auto hit = cache[key].lock()) return hit;
  const auto atlas = ResourceManager::Instance().LoadBundleAtlas(bundle, path, extension);
  if (!atlas) return nullptr;
  auto picture = Decode(atlas->png, path);
  if (!picture) return nullptr;
  auto result = std::make_shared<engine::UIAtlas>(std::string(path), std::move(picture));
  for (const auto& s : atlas->sprites) {
    engine::AtlasSprite sprite;
    sprite.name = s.name;
    sprite.x = s.x;
    sprite.y = s.y;
    sprite.width = s.width;
    sprite.height = s.height;
    result->AddSprite(sprite);
  }
  cache[key] = result;
  return result;
}

void SetPicture(engine::UITexture* texture, std::shared_ptr<const engine::Image> picture) {
  if (texture == nullptr) return;
  // Read before the move below, which leaves picture empty.
  const bool has = picture != nullptr;
  texture->SetMainTexture(std::move(picture));
  if (has) texture->MakePixelPerfect();
}

}  // namespace Vantor
