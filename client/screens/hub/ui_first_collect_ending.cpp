/*
 * Fills the ending card from a direction row. The short UpdateUI looks up the name and count and
 * passes them to the longer one, which sets the text and picture and can also be called with ready
 * values.
 */
#include "client/screens/hub/ui_first_collect_ending.h"

#include "client/core/game_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/story/script_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIFirstCollectEnding, "UIFirstCollectEnding")

namespace Vantor {

void SetEndingPicture(engine::UITexture* texture, const BASE_DIRECTION_SEQ_DATA& row) {
  // The scene number is appended without padding: scene 5 gives "Textures/Illust/90005", scene 12
  // gives "Textures/Illust/900012".
  SetPicture(texture, LoadBundlePicture(kBUNDLE::Illust, "Textures/Illust/9000" + std::to_string(row.SCEN_NUMBER)));
}

void UIFirstCollectEnding::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

// Describe also binds this as OnTouchClose, so touch and back key share one way out.
void UIFirstCollectEnding::OnEscapeEvent() { GameManager::Instance().Pop<UIFirstCollectEnding>(); }

void UIFirstCollectEnding::UpdateUI(const BASE_DIRECTION_SEQ_DATA& row) {
  const ScriptManager& director = ScriptManager::Instance();
  UpdateUI(row, director.GetEndingName(row.SCEN_NUMBER), director.GetCompleteEndingCount(0));
}

void UIFirstCollectEnding::UpdateUI(const BASE_DIRECTION_SEQ_DATA& row, const std::string& endingName,
                                    int collected) {
  if (m_Label != nullptr) {
    m_Label->SetText(FormatText(TextManager::Instance().GetBundleText(kTEXT_COLLECTED),
                                {endingName, std::to_string(collected)}));
  }
  SetEndingPicture(m_Texture, row);
}

}  // namespace Vantor
