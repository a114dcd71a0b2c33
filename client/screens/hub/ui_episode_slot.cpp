/*
 * Shows one episode row and runs its two touch paths, play and buy. UpdateUI stores the row in
 * m_Data, which the later touches read, and sets the lock from the player's owned episodes. Buying
 * runs from OnTouchBuy through the popup to OnPurchase and the server request, whose callback
 * calls Unlock. The slot is pooled, so callbacks check that it still exists and, after the
 * request, that it still shows the same episode.
 */
#include "client/screens/hub/ui_episode_slot.h"

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "client/screens/hub/ui_episode_script.h"
#include "client/story/episode_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIEpisodeSlot, "UIEpisodeSlot")

namespace Vantor {
namespace {

std::string Bundle(int code) { return TextManager::Instance().GetBundleText(code); }

}  // namespace

void UIEpisodeSlot::UpdateUI(const EPISODE_SEQ_DATA& row) {
  m_Data = row;
  const bool intimacy = row.NEED_TYPE == EPISODE_SEQ_DATA::kTYPE::Intimacy;
  if (m_LabelOfTitle != nullptr) {
    m_LabelOfTitle->SetText(
        FormatText(Bundle(intimacy ? kTEXT_TITLE_INTIMACY : kTEXT_TITLE), {std::to_string(row.SCEN_NUMBER)}));
  }
  if (m_LabelOfDesc != nullptr) m_LabelOfDesc->SetText(Bundle(row.STRING_INDEX));
  if (m_SpriteOfIcon != nullptr) m_SpriteOfIcon->SetSpriteName("Voicep_" + std::to_string(row.CHAR_CODE));
  const bool owned = DataManager::Instance().HasEpisode(row.INDEX);
  if (m_LabelOfPrice != nullptr) m_LabelOfPrice->SetText(std::to_string(row.QTY));
  if (m_SpriteOfLock != nullptr) m_SpriteOfLock->gameObject().SetActive(!owned);
  // This active flag is also the lock state: IsLocked reads it back, and a slot without a button
  // root counts as unlocked.
  if (m_RootOfButton != nullptr) m_RootOfButton->SetActive(!owned);
  Show();
}

void UIEpisodeSlot::OnTouch() {
  if (IsLocked()) return;
  GameManager& gm = GameManager::Instance();
  EpisodeManager& director = EpisodeManager::Instance();
  // The chat screen receives the row before PlayGame starts the episode on it.
  if (auto* script = gm.GetObject<UIEpisodeScript>()) script->UpdateUI(m_Data);
  director.PlayGame(m_Data);
}

void UIEpisodeSlot::OnTouchBuy() {
  DataManager& dm = DataManager::Instance();
  // The level must reach NEED_VALUE: with 3 needed, level 2 gets the toast and level 3 goes on to
  // the clover check.
  if (m_Data.NEED_TYPE == EPISODE_SEQ_DATA::kTYPE::Intimacy &&
      dm.GetCurrentIntimacyLevel(m_Data.CHAR_CODE) < m_Data.NEED_VALUE) {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) {
      toast->Show(FormatText(Bundle(kTEXT_NEED_INTIMACY), {std::to_string(m_Data.NEED_VALUE)}), 0);
    }
    return;
  }
  if (!dm.HasItem(Constants::kITEM_CLOVER, m_Data.QTY, true)) return;
  auto* popup = GameManager::Instance().Push<UIItemPopup>(Constants::kPREFAB_UI_ITEM_POPUP);
  if (popup == nullptr) return;
  engine::Ref<UIEpisodeSlot> self(this);
  popup->UpdateUI(FormatText(Bundle(kTEXT_BUY_QUESTION), {std::to_string(m_Data.SCEN_NUMBER)}),
                  Constants::kITEM_CLOVER, m_Data.QTY, [self](UIItemPopup::kRESULT result) {
                    if (self) self->OnPurchase(result);
                  });
}

void UIEpisodeSlot::OnPurchase(UIItemPopup::kRESULT result) {
  if (result != UIItemPopup::kRESULT::Confirm) return;
  engine::Ref<UIEpisodeSlot> self(this);
  // The row is copied because the slot may be showing another episode when the answer arrives.
  const EPISODE_SEQ_DATA row = m_Data;
  NetworkManager::Instance().ReqBuyEpisode(row, [self, row] {
    // The purchase is reported even if the slot has gone or been refilled; only the unlocking
    // depends on it.
    AnalyticsManager::Instance().BuyEpisode(row.CHAR_CODE, row.SCEN_NUMBER);
    if (self && self->m_Data.INDEX == row.INDEX) self->Unlock();
  });
}

// Changes the display only, yet hiding the button root makes IsLocked false, so the next touch
// plays the episode.
void UIEpisodeSlot::Unlock() {
  if (m_SpriteOfLock != nullptr) m_SpriteOfLock->gameObject().SetActive(false);
  if (m_RootOfButton != nullptr) m_RootOfButton->SetActive(false);
}

void UIEpisodeSlot::DisposeObject() {
  VtObject::DisposeObject();
  // The old row is cleared before the slot returns to the pool for reuse.
  m_Data = {};
  PoolManager::Instance().Push<UIEpisodeSlot>(this);
}

}  // namespace Vantor
