/*
 * Shows one ending or story illustration and lets the player share it. UpdateUI stores a copy of
 * the row, and the picture, the reward badges and the share calls all work from that copy, so
 * without it they do nothing. The callback given to a share hides that service's badge, and
 * leaving goes through a fade.
 */
#include "client/screens/casefile/ui_case_file_illust.h"

#include <string>

#include "client/core/game_manager.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/story_kinds.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileIllust, "UICaseFileIllust")

using Vantor::Constants;
using Vantor::GameManager;
using Vantor::IllustShareManager;
using kTYPE = IllustShareManager::kTYPE;

void UICaseFileIllust::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UICaseFileIllust::DisposeObject() {
  if (m_Texture != nullptr) m_Texture->SetMainTexture(nullptr);
  VtLayer::DisposeObject();
}

void UICaseFileIllust::UpdateUI(const Vantor::BASE_DIRECTION_SEQ_DATA& row) {
  m_Data = row;
  UpdateIllust();
  UpdateShareReward();
}

void UICaseFileIllust::UpdateIllust() {
  if (!m_Data) return;
  // The scene number is appended as text without padding: an ending in scene 12 loads
  // Textures/Illust/900012, a story row 910012.
  const char* prefix =
      Vantor::StoryKind::IsEnding(m_Data->TYPE) ? "Textures/Illust/9000" : "Textures/Illust/9100";
  Vantor::SetPicture(m_Texture, Vantor::LoadBundlePicture(Vantor::kBUNDLE::Illust,
                                                          prefix + std::to_string(m_Data->SCEN_NUMBER)));
}

engine::SceneObject* UICaseFileIllust::Badge(kTYPE type) const {
  switch (type) {
    case kTYPE::Facebook:
      return m_RootOfFacebookReward;
    case kTYPE::Twitter:
      return m_RootOfTwitterReward;
    case kTYPE::Instagram:
      break;
  }
  return m_RootOfInstagramReward;
}

bool UICaseFileIllust::IsRewardShown(kTYPE type) const {
  const engine::SceneObject* badge = Badge(type);
  return badge != nullptr && badge->activeSelf();
}

void UICaseFileIllust::UpdateShareReward() {
  if (!m_Data) return;
  const int reward = Vantor::DataManager::Instance().GetValue(Constants::kIVALUE_SHARE_NORMAL_ENDING);
  const std::string text = Vantor::CaseFileText::Bundle(kTEXT_REWARD, {std::to_string(reward)});
  for (engine::UILabel* label : {m_LabelOfFacebookReward, m_LabelOfTwitterReward, m_LabelOfInstagramReward}) {
    if (label != nullptr) label->SetText(text);
  }
  auto& share = IllustShareManager::Instance();
  // One toast at most for a row that cannot be shared.
  std::optional<bool> shareable;
  for (const kTYPE type : {kTYPE::Facebook, kTYPE::Twitter, kTYPE::Instagram}) {
    engine::SceneObject* badge = Badge(type);
    if (badge == nullptr) continue;
    if (IllustShareManager::HasShared(type, *m_Data)) {
      badge->SetActive(false);
      continue;
    }
    // Asked only when a service has not had the row yet, then kept for the others: if all three
    // have had it, IsShareable is not called at all.
    if (!shareable) shareable = share.IsShareable(*m_Data);
    badge->SetActive(*shareable);
  }
}

void UICaseFileIllust::Share(kTYPE type) {
  if (!m_Data) return;
  engine::Ref<UICaseFileIllust> self(this);
  // The callback may come after this page has closed, so it checks the reference before touching a
  // badge.
  IllustShareManager::Instance().Share(type, *m_Data, [self, type] {
    if (!self) return;
    if (engine::SceneObject* badge = self->Badge(type)) badge->SetActive(false);
  });
}

void UICaseFileIllust::OnTouchViewMode() {
  if (m_Buttons != nullptr) m_Buttons->SetActive(false);
}

void UICaseFileIllust::OnEscapeEvent() {
  if (m_Buttons != nullptr && !m_Buttons->activeSelf()) {
    m_Buttons->SetActive(true);
    return;
  }
  // Set once leaving begins, so a second back key during the fade cannot push another fade or pop
  // twice.
  if (m_bLeaving) return;
  m_bLeaving = true;
  auto& gm = GameManager::Instance();
  // The page is popped from the fade's callback; without a fade that callback would not run, so
  // the page is popped at once.
  if (gm.Push<UIFade>(Constants::kPREFAB_UI_FADE, [] { GameManager::Instance().Pop<UICaseFileIllust>(); }) ==
      nullptr) {
    gm.Pop<UICaseFileIllust>();
  }
}
