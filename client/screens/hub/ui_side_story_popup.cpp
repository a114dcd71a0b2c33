/*
 * Shows one side story's card and carries out what its view allows: buying with keys, playing, or
 * viewing the illustration. One flag picks the buy or the play view and also guards the two
 * buttons. A purchase goes from question to server request and, on its answer, turns the same card
 * into the play view. Playing hides the lobby and closes both the card and the list behind it.
 */
#include "client/screens/hub/ui_side_story_popup.h"

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/side_story_texts.h"
#include "client/screens/hub/story_screen_hooks.h"
#include "client/screens/hub/ui_lobby.h"
#include "client/screens/hub/ui_side_story.h"
#include "client/story/script_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISideStoryPopup, "UISideStoryPopup")

namespace Vantor {
void UISideStoryPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UISideStoryPopup::DisposeObject() {
  m_Data = nullptr;
  VtLayer::DisposeObject();
}

void UISideStoryPopup::OnEscapeEvent() { GameManager::Instance().Pop<UISideStoryPopup>(); }

void UISideStoryPopup::UpdateUI(const DIRECTION_SEQ_DATA& row, bool buyView) {
  m_Data = &row;
  if (m_LabelOfNo != nullptr) m_LabelOfNo->SetText(SideStoryTexts::Number(row.SCEN_NUMBER));
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText(SideStoryTexts::Title(row.SCEN_NUMBER));
  if (m_LabelOfDesc != nullptr) m_LabelOfDesc->SetText(SideStoryTexts::Description(row.SCEN_NUMBER));
  if (m_LabelOfPrice != nullptr) m_LabelOfPrice->SetText(std::to_string(row.QTY));
  if (m_SpriteOfThumbnail != nullptr) {
    m_SpriteOfThumbnail->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/SideStory", ".prefab"));
    m_SpriteOfThumbnail->SetSpriteName(row.DIRECTION_FILE);
  }
  ShowView(buyView);
}

// The buy and play parts are exact opposites, so one of the two views is showing at a time.
// OnBtnBuy and OnBtnPlay test the same flag.
void UISideStoryPopup::ShowView(bool buyView) {
  m_bBuyView = buyView;
  engine::SetActiveIfAny(m_RootOfBuyButton, buyView);
  engine::SetActiveIfAny(m_UnlockIcon, buyView);
  engine::SetActiveIfAny(m_RootOfPlayButton, !buyView);
  engine::SetActiveIfAny(m_PlayIcon, !buyView);
}

void UISideStoryPopup::OnBtnBuy() {
  if (m_Data == nullptr || !m_bBuyView) return;
  if (!DataManager::Instance().HasItem(Constants::kITEM_KEY, m_Data->QTY, true)) return;
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  // Title() reads the label back, so the question names the story just as the card shows it.
  const std::string question =
      FormatText(TextManager::Instance().GetBundleText(kTEXT_BUY_QUESTION), {Title()});
  // The card may be closed before the question is answered, so the callback holds a reference it
  // can test rather than a bare pointer.
  engine::Ref<UISideStoryPopup> self(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    if (self) self->Buy();
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(question);
}

void UISideStoryPopup::Buy() {
  if (m_Data == nullptr) return;
  engine::Ref<UISideStoryPopup> self(this);
  NetworkManager::Instance().ReqBuySideStory(m_Data->INDEX, m_Data->QTY, [self] {
    // The analytics event and the list refresh happen even if the card has gone by now; only the
    // switch to the play view needs it.
    AnalyticsManager::Instance().BuySideStory();
    GameManager::Instance().Notify<UISideStory>(UISideStory::kNOTIFY::Refresh);
    if (self) self->ShowView(false);
  });
}

void UISideStoryPopup::OnBtnPlay() {
  if (m_Data == nullptr || m_bBuyView) return;
  const int inProgress = DataManager::Instance().UserData().SIDE_FOLLOWING.INDEX;
  // An index of 0 means no side story is under way. On the card of story 7, a saved 0 or 7 plays
  // at once, while a saved 9 asks first.
  if (inProgress == 0 || inProgress == m_Data->INDEX) {
    Play();
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  engine::Ref<UISideStoryPopup> self(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    if (!self) return;
    // The other story's progress is given up; the director saves this one's over it.
    DataManager::Instance().UserData().SIDE_FOLLOWING.Clear();
    self->Play();
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_DROP_OTHER_STORY, true);
}

void UISideStoryPopup::Play() {
  if (m_Data == nullptr) return;
  // The director is asked first: if it does not start the story, the lobby, list and card all stay
  // as they are.
  if (!ScriptManager::Instance().PlaySideStory(m_Data->INDEX)) return;
  GameManager& gm = GameManager::Instance();
  gm.Hide<UILobby>();
  // The card removes itself here, so nothing from this point on may use its members.
  gm.Pop<UISideStoryPopup>();
  gm.Pop<UISideStory>();
}

void UISideStoryPopup::OnBtnView() {
  if (m_Data == nullptr) return;
  const auto& push = GetIllustHooks().pushIllust;
  if (!push) {
    PushOrExplain({}, "The illustration viewer");
    return;
  }
  // The fade's callback captures the row, not the card, so it still works if the card is closed
  // meanwhile. It also looks the hook up again and does nothing if the hook has been emptied.
  const DIRECTION_SEQ_DATA* row = m_Data;
  GameManager::Instance().Push<UIFade>(Constants::kPREFAB_UI_FADE, [row] {
    if (const auto& viewer = GetIllustHooks().pushIllust) viewer(*row);
  });
}

}  // namespace Vantor
