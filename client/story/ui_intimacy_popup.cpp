/*
 * Shows a character's intimacy sprite with a slowed animation and closes itself when that ends.
 */
#include "client/story/ui_intimacy_popup.h"

#include "client/core/game_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIIntimacyPopup, "UIIntimacyPopup")

namespace Vantor {

void UIIntimacyPopup::UpdateUI(int charCode) {
  if (m_SpriteOfChar != nullptr) {
    // Code 3 picks the sprite "Intimacy_char3".
    m_SpriteOfChar->SetSpriteName("Intimacy_char" + std::to_string(charCode));
    m_SpriteOfChar->MakePixelPerfect();
  }
  if (m_SpriteOfHeart != nullptr) m_SpriteOfHeart->MakePixelPerfect();
  if (m_Animation == nullptr) {
    // Without the animation nothing would close it.
    END_ANIMATION();
    return;
  }
  m_Animation->Play(kCLIP);
  if (engine::AnimationState* state = (*m_Animation)[kCLIP]) state->speed = kSPEED;
}

// Reached by name from the clip's event through the handler in Describe, so both names must stay
// in step.
void UIIntimacyPopup::END_ANIMATION() { GameManager::Instance().Pop<UIIntimacyPopup>(); }

void UIIntimacyPopup::DisposeObject() {
  if (m_Animation != nullptr) {
    if (engine::AnimationState* state = (*m_Animation)[kCLIP]) state->speed = 1;
  }
  VtLayer::DisposeObject();
}

}  // namespace Vantor
