/*
 * Shows the picture of one evidence card, found by its EVID_PRE, and closes on the back key;
 * DisposeObject clears the texture first, so a closed popup does not hold on to the picture.
 */
#include "client/screens/casefile/ui_evidence_popup.h"

#include "client/core/game_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIEvidencePopup, "UIEvidencePopup")

void UIEvidencePopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIEvidencePopup::DisposeObject() {
  if (m_Texture != nullptr) m_Texture->SetMainTexture(nullptr);
  VtLayer::DisposeObject();
}

void UIEvidencePopup::UpdateUI(const Vantor::EVIDENCE_DATA& data) {
  Vantor::SetPicture(
      m_Texture, Vantor::LoadBundlePicture(Vantor::kBUNDLE::Evidence, "Textures/Evidence/" + data.EVID_PRE));
}

void UIEvidencePopup::OnEscapeEvent() { Vantor::GameManager::Instance().Pop<UIEvidencePopup>(); }
