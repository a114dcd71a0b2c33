/*
 * Fills the opening card's labels from one direction row and pops the card when its animation
 * reports the end. A label missing from the prefab is skipped.
 */
#include "client/vn/ui_entry_popup.h"

#include "client/core/game_manager.h"
#include "client/core/text_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIEntryPopup, "UIEntryPopup")

namespace Vantor {
namespace {

void SetLabel(engine::UILabel* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace

void UIEntryPopup::UpdateUI(const BASE_DIRECTION_SEQ_DATA& row) {
  // Only main and side stories show their own number: a main story row with SCEN_NUMBER 12 reads
  // "12", while a prologue or another type gets a fixed text.
  const bool numbered = row.TYPE == kTYPE_MAIN_STORY || row.TYPE == kTYPE_SIDE_STORY;
  SetLabel(m_LabelOfNo, numbered                     ? std::to_string(row.SCEN_NUMBER)
                        : row.TYPE == kTYPE_PROLOGUE ? BundleTextIfAny(kTEXT_PROLOGUE_NO)
                                                     : BundleTextIfAny(kTEXT_OTHER_NO));
  SetLabel(m_LabelOfTitle, BundleTextIfAny(row.TYPE == kTYPE_SIDE_STORY ? kTEXT_SIDE_TITLE : kTEXT_TITLE));
  SetLabel(m_LabelOfDesc, BundleTextIfAny(row.STRING_INDEX));
}

void UIEntryPopup::EndCallback() { GameManager::Instance().Pop<UIEntryPopup>(); }

}  // namespace Vantor
