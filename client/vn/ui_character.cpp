/*
 * Shows the stage's character from a row: the costume picks the body picture and the face's place,
 * the character code picks the atlas. A zero stand code hides the character. Nothing is animated
 * here, so UpdateUI finishes its direction on both paths.
 */
#include "client/vn/ui_character.h"

#include "client/core/resource_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UICharacter, "UICharacter")

namespace Vantor {

void UICharacter::Initialization() {
  UIBaseCharacter::Initialization();
  EscapeEvent = false;
  m_CharacterConstants =
      ResourceManager::Instance().LoadBundle<CharacterConstants>(kBUNDLE::Object, "Object/CharacterConstants", ".asset");
}

void UICharacter::UpdateUI(const VN_CHARACTER_DATA& data) {
  m_Data = data;
  if (data.CHAR_STAND == 0) {
    FinishDirection();
    Hide();
    return;
  }
  if (m_SpriteOfFace != nullptr) {
    // Character 7 uses Atlas/Char_7. It is set before the sprite name below, which names a face
    // within that atlas.
    m_SpriteOfFace->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/Char_" + std::to_string(data.CHAR_CODE), ".asset"));
  }
  if (m_TextureOfBody != nullptr) {
    if (data.CHAR_CLOTH == 0) {
      m_TextureOfBody->gameObject().SetActive(false);
    } else {
      SetPicture(m_TextureOfBody, LoadBundlePicture(kBUNDLE::Costume, "Textures/Costume/" + std::to_string(data.CHAR_CLOTH)));
      m_TextureOfBody->gameObject().SetActive(true);
    }
  }
  if (m_SpriteOfFace != nullptr) {
    if (data.CHAR_FACE == 0) {
      m_SpriteOfFace->gameObject().SetActive(false);
    } else {
      m_SpriteOfFace->SetSpriteName(std::to_string(data.CHAR_FACE));
      m_SpriteOfFace->MakePixelPerfect();
      // The place follows the costume, not the character; without the constants a default position
      // is used.
      const engine::Vec2 at = m_CharacterConstants ? m_CharacterConstants->GetFacePos(data.CHAR_CLOTH) : engine::Vec2{};
      m_SpriteOfFace->transform().localPosition = {at.x, at.y, 0};
      m_SpriteOfFace->gameObject().SetActive(true);
    }
  }
  FinishDirection();
  Show();
}

void UICharacter::Hide() {
  // Drops the costume picture; the next row that shows a costume loads it again.
  SetPicture(m_TextureOfBody, nullptr);
  UIBaseCharacter::Hide();
}

void UICharacter::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  engine::SceneObject* self = CacheGameObject();
  if (*c == kNOTIFY::Off) {
    // Off marks only a character it hides itself, so one a row had already hidden gets no mark for
    // On to act on.
    if (self->activeSelf()) {
      m_bWaitforSec = true;
      // Hidden without dropping the costume, so On brings the same picture back.
      UIBaseCharacter::Hide();
    }
    return;
  }
  if (m_bWaitforSec && !self->activeSelf()) UIBaseCharacter::Show();
  m_bWaitforSec = false;
}

}  // namespace Vantor
