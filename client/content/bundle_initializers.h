#pragma once
// Pictures of a screen template that live in the downloaded bundles: each initialiser fills its
// widget once, when its object is made, and then removes itself. Without a widget to fill it does
// nothing and stays, so the template's fault shows in the scene.

#include <string>

#include "client/core/vt_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace Vantor {

class BundleSpriteInitializer : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_Sprite", &BundleSpriteInitializer::m_Sprite);
    t.Field("m_sAtlasName", &BundleSpriteInitializer::m_sAtlasName);
    t.Field("m_sSpriteName", &BundleSpriteInitializer::m_sSpriteName);
  }
  void Awake() override;

 private:
  engine::UISprite* m_Sprite = nullptr;
  std::string m_sAtlasName;
  std::string m_sSpriteName;
};

class BundleTextureInitializer : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_Texture", &BundleTextureInitializer::m_Texture);
    t.Field("m_sBundleName", &BundleTextureInitializer::m_sBundleName);
    t.Field("m_sTexturePath", &BundleTextureInitializer::m_sTexturePath);
    t.Field("m_sTextureName", &BundleTextureInitializer::m_sTextureName);
  }
  void Awake() override;

 private:
  engine::UITexture* m_Texture = nullptr;
  std::string m_sBundleName;
  std::string m_sTexturePath;
  std::string m_sTextureName;
};

}  // namespace Vantor
