/*
 * Draws one standing character with a body texture and a face sprite, both bound by name in
 * Describe. UpdateUI keeps a copy of the row and fills the two; Notify hides and shows the
 * character between rows without new data.
 */
#pragma once
// UICharacter: the standing character of the stage, its costume picture and its face.

#include <memory>

#include "client/core/enum_names.h"
#include "client/data/character_constants.h"
#include "client/vn/presenters.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UICharacter : public UIBaseCharacter {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Off, On)
  enum class kFACE {
    // Numbered from 1 because a CHAR_FACE of 0 hides the face; Smile is 2 and Proposed is 20.
    None = 1, Smile, Laugh, Flustered, Annoy, Tough, Smirk, Unconcern, GladEye, Surprised,
    Cry, Compose, Displeased, Listening, SmileBlush, LaughBlush, FlusterBlush, ComposeBlush, Puppy, Proposed
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
    t.Field("m_TextureOfBody", &UICharacter::m_TextureOfBody);
    t.Field("m_SpriteOfFace", &UICharacter::m_SpriteOfFace);
  }

  void Initialization() override;
  void UpdateUI(const VN_CHARACTER_DATA& data) override;
  // There is no transition to jump, so only the flag is cleared.
  void FinishDirection() override { EnableDirection = false; }
  void Hide() override;
  void Notify(const NotifyCode& code) override;

  [[nodiscard]] const VN_CHARACTER_DATA& Data() const { return m_Data; }
  // Replaces the set Initialization loaded; the next row with a face reads it.
  void SetCharacterConstants(std::shared_ptr<const CharacterConstants> constants) {
    m_CharacterConstants = std::move(constants);
  }

 private:
  engine::UITexture* m_TextureOfBody = nullptr;
  engine::UISprite* m_SpriteOfFace = nullptr;
  bool m_bWaitforSec = false;
  VN_CHARACTER_DATA m_Data;
  std::shared_ptr<const CharacterConstants> m_CharacterConstants;
};

}  // namespace Vantor
