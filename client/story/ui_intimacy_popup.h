#pragma once
// UIIntimacyPopup: the short heart animation over the story when a choice raises a character's
// intimacy. Its animation runs at half speed; the clip's end event pops it.

#include "client/core/vt_object.h"
#include "platform/ui/animation.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIIntimacyPopup : public VtLayer {
 public:
  static constexpr const char* kCLIP = "Intimacy";
  static constexpr float kSPEED = 0.5F;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Animation", &UIIntimacyPopup::m_Animation);
    t.Field("m_SpriteOfChar", &UIIntimacyPopup::m_SpriteOfChar);
    t.Field("m_SpriteOfHeart", &UIIntimacyPopup::m_SpriteOfHeart);
    t.Handler("END_ANIMATION", &UIIntimacyPopup::END_ANIMATION);
  }

  void UpdateUI(int charCode);
  void END_ANIMATION();
  // Puts the animation back to normal speed.
  void DisposeObject() override;

  [[nodiscard]] std::string CharacterSprite() const {
    return m_SpriteOfChar != nullptr ? m_SpriteOfChar->spriteName() : "";
  }

 private:
  engine::Animation* m_Animation = nullptr;
  engine::UISprite* m_SpriteOfChar = nullptr;
  engine::UISprite* m_SpriteOfHeart = nullptr;
};

}  // namespace Vantor
