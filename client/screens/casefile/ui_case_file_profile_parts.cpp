// The profile page's comment rows and intimacy gauge.

#include <string>

#include "client/core/pool_manager.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_case_file_intimacy.h"
#include "client/screens/casefile/ui_case_file_profile_comment.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileProfileComment, "UICaseFileProfileComment")
VT_REGISTER_COMPONENT(UICaseFileIntimacy, "UICaseFileIntimacy")

namespace Text = Vantor::CaseFileText;

void UICaseFileProfileComment::UpdateUI(const Vantor::PROFILE_COMMENT_DATA& data) {
  // CODE 3 gives "incident file_z_03_Enable"; the space in the prefix is part of the sprite's
  // name.
  if (m_SpriteOfIcon != nullptr)
    m_SpriteOfIcon->SetSpriteName("incident file_z_" + Text::Digits(data.CODE, 2) + "_Enable");
  if (m_LabelOfComment != nullptr) m_LabelOfComment->SetText(Text::Bundle(data.STRING));
  // Turned on last, so a row reused from the pool appears with its new icon and text.
  CacheGameObject()->SetActive(true);
}

void UICaseFileProfileComment::DisposeObject() {
  VtObject::DisposeObject();
  // The push comes last: from then on another Pop may hand this same row out.
  Vantor::PoolManager::Instance().Push<UICaseFileProfileComment>(this);
}

void UICaseFileIntimacy::UpdateUI(int charCode) {
  const auto& dm = Vantor::DataManager::Instance();
  // One reading of the intimacy feeds both the gauge and the level text, so the two cannot
  // disagree.
  const int value = dm.GetCurrentIntimacy(charCode);
  if (m_SpriteOfGuage != nullptr) m_SpriteOfGuage->fillAmount = dm.GetIntimacyFillAmount(value);
  if (m_LabelOfLevel != nullptr)
    m_LabelOfLevel->SetText(Text::Bundle(kTEXT_LEVEL, {std::to_string(dm.GetIntimacyLevel(value))}));
  CacheGameObject()->SetActive(true);
}
