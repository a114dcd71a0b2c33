/*
 * Draws one side story in the list and binds its button to the action its state allows. UpdateUI
 * works out the state from the player's data, then sets the markers, name, thumbnail and callback
 * together, so they agree until the next update. Owned and buyable stories open the same card in
 * different views; a locked one plays a sound and shows a hint. Slots are pooled, so disposal
 * clears the row and the callback before giving the slot back.
 */
#include "client/rules/story_rules.h"
#include "client/screens/hub/ui_side_story_slot.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/screens/hub/side_story_texts.h"
#include "client/screens/hub/ui_side_story_popup.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISideStorySlot, "UISideStorySlot")

namespace Vantor {
bool UISideStorySlot::IsBuyable(const DIRECTION_SEQ_DATA& row, const DataManager& data) {
  return StoryRules::SideStoryBuyable(row, data.UserData());
}

UISideStorySlot::kSTATE UISideStorySlot::StateOf(const DIRECTION_SEQ_DATA& row, const DataManager& data) {
  // Ownership is tested first, so a bought story stays owned whether or not its buying conditions
  // still hold.
  if (data.HasSideStory(row.INDEX)) return kSTATE::Owned;
  return IsBuyable(row, data) ? kSTATE::Buyable : kSTATE::Locked;
}

int UISideStorySlot::HintText(const DIRECTION_SEQ_DATA& row) {
  switch (static_cast<kNEED_TYPE>(row.NEED_TYPE)) {
    case kNEED_TYPE::HiddenStory:
      return kTEXT_HINT_HIDDEN;
    case kNEED_TYPE::HappyStory:
      return kTEXT_HINT_HAPPY;
    default:
      // Other stories have a hint of their own, found by scene number: scene 12 gives 640012.
      return kTEXT_HINT_BASE + row.SCEN_NUMBER;
  }
}

void UISideStorySlot::UpdateUI(const DIRECTION_SEQ_DATA& row) {
  m_Data = &row;
  // Both markers are cleared first because a slot is redrawn for new rows and after purchases; an
  // owned story turns neither on again.
  engine::SetActiveIfAny(m_RootOfLock, false);
  engine::SetActiveIfAny(m_RootOfUnlock, false);
  if (m_LabelOfNo != nullptr) m_LabelOfNo->SetText(SideStoryTexts::Number(row.SCEN_NUMBER));
  m_State = StateOf(row, DataManager::Instance());
  // Buyable and locked stories share the disabled thumbnail; only an owned one replaces this
  // suffix.
  std::string suffix = "_DISABLE";
  std::string name = SideStoryTexts::Title(row.SCEN_NUMBER);
  switch (m_State) {
    case kSTATE::Owned:
      suffix = "_ENABLE";
      m_ButtonCallback = [this] { OnBtnPlayPopup(); };
      break;
    case kSTATE::Buyable:
      engine::SetActiveIfAny(m_RootOfUnlock, true);
      m_ButtonCallback = [this] { OnBtnAvailableForPurchase(); };
      break;
    case kSTATE::Locked:
      // The real title is withheld while the story is locked, though its number still shows.
      name = BundleTextIfAny(kTEXT_LOCKED_NAME);
      engine::SetActiveIfAny(m_RootOfLock, true);
      m_ButtonCallback = [this] { OnBtnUnableToPurchase(); };
      break;
  }
  if (m_LabelOfName != nullptr) m_LabelOfName->SetText(name);
  if (m_SpriteOfThumbnail != nullptr) {
    m_SpriteOfThumbnail->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/SideStory", ".asset"));
    m_SpriteOfThumbnail->SetSpriteName(row.DIRECTION_FILE + suffix);
  }
  Show();
}

void UISideStorySlot::OnBtn() {
  if (m_ButtonCallback) m_ButtonCallback();
}

void UISideStorySlot::OnBtnPlayPopup() { OpenPopup(false); }

void UISideStorySlot::OnBtnAvailableForPurchase() { OpenPopup(true); }

void UISideStorySlot::OnBtnUnableToPurchase() {
  if (m_Data == nullptr) return;
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Notopen);
  // The hint is fitted into a surrounding toast text, so two bundle texts make up one message.
  const std::string text = FormatText(BundleTextIfAny(kTEXT_HINT_TOAST), {BundleTextIfAny(HintText(*m_Data))});
  if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(text, 0);
}

void UISideStorySlot::OpenPopup(bool buyView) {
  if (m_Data == nullptr) return;
  auto* popup = GameManager::Instance().Push<UISideStoryPopup>(Constants::kPREFAB_UI_SIDE_STORY_POPUP);
  // The card is filled after it is pushed and receives the slot's own row, not a copy.
  if (popup != nullptr) popup->UpdateUI(*m_Data, buyView);
}

void UISideStorySlot::DisposeObject() {
  VtObject::DisposeObject();
  m_Data = nullptr;
  m_ButtonCallback = nullptr;
  // Goes last: once in the pool the slot can be handed out again, and it must not carry the old
  // row or action with it.
  PoolManager::Instance().Push<UISideStorySlot>(this);
}

}  // namespace Vantor
