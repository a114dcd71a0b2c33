#include "client/content/bundle_initializers.h"

#include <optional>

#include "client/core/bundle_kinds.h"
#include "client/core/enum_names.h"
#include "client/vn/vn_pictures.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::BundleSpriteInitializer, "BundleSpriteInitializer")
VT_REGISTER_COMPONENT(Vantor::BundleTextureInitializer, "BundleTextureInitializer")

namespace Vantor {

void BundleSpriteInitializer::Awake() {
  if (m_Sprite == nullptr) return;
  // A bundle not loaded yet leaves the sprite without an atlas; the name is set all the same.
  m_Sprite->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/" + m_sAtlasName, ".prefab"));
  m_Sprite->SetSpriteName(m_sSpriteName);
  engine::Destroy(this);
}

void BundleTextureInitializer::Awake() {
  if (m_Texture == nullptr) return;
  // Named as in the template: the member name or the bundle's own (lower-case) name.
  std::optional<kBUNDLE> bundle = engine::EnumFromName<kBUNDLE>(m_sBundleName);
  for (const auto& e : engine::EnumInfo<kBUNDLE>().entries()) {
    if (!bundle && BundleName(e.value) == m_sBundleName) bundle = e.value;
  }
  if (bundle) {
    m_Texture->SetMainTexture(LoadBundlePicture(*bundle, m_sTexturePath + m_sTextureName));
  } else {
    engine::LogWarning("BundleTextureInitializer: no bundle named {}", m_sBundleName);
  }
  engine::Destroy(this);
}

}  // namespace Vantor
