/*
 * Rolls the credits over an ending's picture, then becomes a share page and finally leaves through
 * a fade. UpdateUI keeps a pointer to the row, joins the credit lines into one label and works out
 * how far it must travel. Update uses up that distance frame by frame and ends in OnEscapeEvent,
 * which the back key and the close button reach too. That method picks its step from
 * m_IsShowShareUI and from whether the share buttons are active. Sharing itself goes through the
 * illustration hooks.
 */
#include "client/screens/hub/ui_credit.h"

#include "client/core/game_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/data/content_records.h"
#include "client/data/data_manager.h"
#include "client/data/story_kinds.h"
#include "client/data/table_loader.h"
#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/story_screen_hooks.h"
#include "client/screens/hub/ui_first_collect_ending.h"
#include "platform/app/frame_demand.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UICredit, "UICredit")

namespace Vantor {
namespace {

// Takes 1280 as the height when the game reports none, then scales by the vertical ratio.
float ScreenHeight() {
  const GameManager& gm = GameManager::Instance();
  const float h = gm.GameScreenSize().y;
  return (h > 0 ? h : 1280.0F) * gm.Ratio().y;
}

}  // namespace

std::string UICredit::CreditTable(const BASE_DIRECTION_SEQ_DATA& row) {
  return row.TYPE == StoryKind::kHiddenEnding ? "ENDINGCREDIT_T" : "ENDINGCREDIT";
}

void UICredit::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  engine::SetActiveIfAny(m_CreditButtons, true);
  engine::SetActiveIfAny(m_ShareButtons, false);
}

void UICredit::DisposeObject() {
  if (m_Texture != nullptr) m_Texture->SetMainTexture(nullptr);
  m_Data = nullptr;
  VtLayer::DisposeObject();
}

void UICredit::UpdateUI(const BASE_DIRECTION_SEQ_DATA& row) {
  m_Data = &row;
  SetEndingPicture(m_Texture, row);
  std::string text;
  for (const CREDIT_DATA& line : TableLoader::ParseToBundleData<CREDIT_DATA>(
           TableLoader::kScripts, "Scripts/English/" + CreditTable(row), TableLoader::kJson)) {
    text += line.STRING + "\n";
  }
  const float screen = ScreenHeight();
  if (m_Label != nullptr) {
    m_Label->SetText(text);
    // Just below the bottom edge; it scrolls until its last line has left the top.
    m_Label->transform().localPosition = {0, -(screen / 2), 0};
    // The label travels its own height plus one screen: a text 3000 high on a screen of 1280 has
    // 4280 to go, which is 856 frames at the default speed and 428 at the fast one.
    m_RemainMoveY = m_Label->printedSize().y + screen;
  }
  UpdateShareRewards();
}

void UICredit::Update() {
  VtLayer::Update();
  // Once the share page is up the roll stops here, so reaching the end triggers OnEscapeEvent only
  // once.
  if (m_IsShowShareUI || m_Label == nullptr || m_Data == nullptr) return;
  engine::FrameDemand::NextFrame();  // the credits roll every frame
  const float step = m_IsFast ? kFAST_SPEED : kDEFAULT_SPEED;  // per frame, as the credits were timed
  m_Label->transform().localPosition.y += step;
  // Position and remaining distance change by the same step, so switching speed in mid-roll
  // doesn't move the end point.
  m_RemainMoveY -= step;
  if (m_RemainMoveY <= 0) OnEscapeEvent();
}

void UICredit::OnEscapeEvent() {
  if (!m_IsShowShareUI) {
    m_IsShowShareUI = true;
    if (m_Label != nullptr) m_Label->gameObject().SetActive(false);
    engine::SetActiveIfAny(m_CreditButtons, false);
    engine::SetActiveIfAny(m_ShareButtons, true);
    if (m_Texture != nullptr) m_Texture->color = engine::Color::White();
    return;
  }
  // View mode has hidden the buttons; this press only brings them back, and leaving takes another.
  if (!IsShareButtonsShown()) {
    engine::SetActiveIfAny(m_ShareButtons, true);
    return;
  }
  // The screen stays until the fade runs its callback, so further presses in the meantime must not
  // push a second fade or pop twice.
  if (m_bClosing) return;
  m_bClosing = true;
  // Without a fade nothing would run the callback, so the screen is popped directly.
  if (GameManager::Instance().Push<UIFade>(Constants::kPREFAB_UI_FADE,
                                           [] { GameManager::Instance().Pop<UICredit>(); }) == nullptr) {
    GameManager::Instance().Pop<UICredit>();
  }
}

void UICredit::OnTouchViewMode() { engine::SetActiveIfAny(m_ShareButtons, false); }

void UICredit::UpdateShareRewards() {
  if (m_Data == nullptr) return;
  DataManager& dm = DataManager::Instance();
  const std::string reward = FormatText(TextManager::Instance().GetBundleText(kTEXT_SHARE_REWARD),
                                        {std::to_string(dm.GetValue(Constants::kIVALUE_SHARE_NORMAL_ENDING))});
  const auto& shareable = GetIllustHooks().isShareable;
  // The hook is tested before the call because calling an empty std::function throws; without it
  // no reward is shown.
  const bool offered = shareable && shareable(*m_Data);
  const struct {
    engine::SceneObject* root;
    engine::UILabel* label;
    bool shared;
  } services[] = {{m_RootOfFacebookReward, m_LabelOfFacebookReward, dm.HasFacebookShared(*m_Data)},
                  {m_RootOfTwitterReward, m_LabelOfTwitterReward, dm.HasTwitterShared(*m_Data)},
                  {m_RootOfInstagramReward, m_LabelOfInstagramReward, dm.HasInstagramShared(*m_Data)}};
  for (const auto& s : services) {
    if (s.label != nullptr) s.label->SetText(reward);
    engine::SetActiveIfAny(s.root, !s.shared && offered);
  }
}

void UICredit::OnTouchShareFacebook() { Share(static_cast<int>(IllustHooks::kSHARE::Facebook), m_RootOfFacebookReward); }
void UICredit::OnTouchShareTwitter() { Share(static_cast<int>(IllustHooks::kSHARE::Twitter), m_RootOfTwitterReward); }
void UICredit::OnTouchShareInstagram() {
  Share(static_cast<int>(IllustHooks::kSHARE::Instagram), m_RootOfInstagramReward);
}

void UICredit::Share(int kind, engine::SceneObject* marker) {
  if (m_Data == nullptr) return;
  const auto& share = GetIllustHooks().share;
  if (!share) {
    PushOrExplain({}, "Sharing");
    return;
  }
  // The share may complete after this screen is gone, so the callback holds a reference it can
  // test instead of the raw pointer.
  engine::Ref<engine::SceneObject> mark(marker);
  share(static_cast<IllustHooks::kSHARE>(kind), *m_Data, [mark] {
    if (mark) mark->SetActive(false);
  });
}

}  // namespace Vantor
