/*
 * Fills the photo page from the row the film strip passes in, each time asking DataManager whether
 * that cut scene was seen. Both outcomes set the same widgets, so one page serves every selection
 * in turn.
 */
#include "client/screens/casefile/ui_case_file_photo.h"

#include <string>

#include "client/core/game_manager.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_case_file.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFilePhoto, "UICaseFilePhoto")

namespace Text = Vantor::CaseFileText;

namespace {
// Comments of photos: this prefix, then the cut scene less 100 in two digits.
constexpr const char* kCOMMENT_PREFIX = "6221";
// Example: cut scene 107 less 100 is 7, padded to 07, which makes text 622107.
constexpr int kCUT_BASE = 100;
}  // namespace

void UICaseFilePhoto::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UICaseFilePhoto::DisposeObject() {
  if (m_Texture != nullptr) m_Texture->SetMainTexture(nullptr);
  VtLayer::DisposeObject();
}

void UICaseFilePhoto::UpdateUI(const Vantor::CUTSCENE_PHOTO_DATA& data) {
  const bool seen = Vantor::DataManager::Instance().HasCutScene(data.CUT_NAME);
  if (!seen) {
    // Only hidden here; the texture keeps its old picture until a seen photo replaces it or the
    // page is disposed of.
    if (m_Texture != nullptr) m_Texture->gameObject().SetActive(false);
    if (m_LabelOfName != nullptr) m_LabelOfName->SetText(Text::Bundle(kTEXT_UNKNOWN));
    if (m_LabelOfComment != nullptr) m_LabelOfComment->SetText(Text::Bundle(kTEXT_UNKNOWN));
    return;
  }
  if (m_Texture != nullptr) {
    // An unseen photo selected earlier may have hidden the widget.
    m_Texture->gameObject().SetActive(true);
    Vantor::SetPicture(m_Texture,
                       Vantor::LoadBundlePicture(Vantor::kBUNDLE::CutScene,
                                                 "Textures/CutScene/" + std::to_string(data.CUT_NAME)));
  }
  if (m_LabelOfName != nullptr)
    m_LabelOfName->SetText(Text::Bundle(kTEXT_NAME, {std::to_string(data.INDEX)}));
  if (m_LabelOfComment != nullptr) {
    m_LabelOfComment->SetText(
        Text::Bundle(Text::Number(kCOMMENT_PREFIX + Text::Digits(data.CUT_NAME - kCUT_BASE, 2))));
  }
}

void UICaseFilePhoto::OnEscapeEvent() {
  auto& gm = Vantor::GameManager::Instance();
  // The page is popped first, then the case file it belongs to.
  gm.Pop<UICaseFilePhoto>();
  gm.Pop<UICaseFile>();
}
