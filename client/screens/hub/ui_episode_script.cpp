/*
 * Runs the chat column of an episode, with the bubbles in m_List from oldest to newest and the one
 * being presented in m_CurrentScriptSlot. Spoken lines and chosen replies both pass through
 * AddBubble, which takes a pooled slot, lets it present itself and wraps the caller's callback so
 * the view's state is settled before the story goes on. Notify codes make room for the reply
 * choices, pause the current bubble, restack the column or show the finish button. OnTouchEnd
 * stops the sound and the director's state, then clears the view through a fade.
 */
#include "client/screens/hub/ui_episode_script.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/screens/hub/ui_episode_script_slot.h"
#include "client/screens/hub/ui_episode_select.h"
#include "client/story/episode_manager.h"
#include "platform/templates/register.h"
#include "platform/ui/panel.h"

VT_REGISTER_COMPONENT(Vantor::UIEpisodeScript, "UIEpisodeScript")

namespace Vantor {

void UIEpisodeScript::Initialization() {
  UIBaseScript::Initialization();
  EscapeEvent = true;
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasType<UIEpisodeScriptSlot>()) {
    pools.Create<UIEpisodeScriptSlot>(Constants::kPREFAB_UI_EPISODE_SCRIPT_SLOT, 1);
  }
}

void UIEpisodeScript::Show() {
  // Read before the base call activates the object. Each spoken line calls Show, and only the
  // change from hidden to shown may reset the scroll.
  const bool wasShown = CacheGameObject()->activeSelf();
  UIBaseScript::Show();
  if (wasShown || m_ScrollView == nullptr) return;
  // A fresh episode starts at the top.
  if (engine::UIPanel* panel = m_ScrollView->panel()) panel->clipOffset = {};
  m_ScrollView->transform().localPosition.x = 0;
  m_ScrollView->transform().localPosition.y = 0;
}

void UIEpisodeScript::UpdateUI(const EPISODE_SEQ_DATA& data) {
  if (m_LabelOfTitle == nullptr) return;
  const TextManager& texts = TextManager::Instance();
  m_LabelOfTitle->SetText(FormatText(texts.GetBundleText(kTEXT_TITLE), {std::to_string(data.SCEN_NUMBER)}) + " " +
                          texts.GetBundleText(data.STRING_INDEX));
}

UIEpisodeScriptSlot* UIEpisodeScript::NewSlot() {
  engine::Transform* parent = m_ScrollView != nullptr ? &m_ScrollView->transform() : CacheTransform();
  return PoolManager::Instance().Pop<UIEpisodeScriptSlot>(parent);
}

void UIEpisodeScript::UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) {
  // The button may still be showing from an episode that ended earlier.
  if (m_FinishButton != nullptr) m_FinishButton->SetActive(false);
  Show();
  AddBubble([&](UIEpisodeScriptSlot& slot, VNEndCallback done) { slot.UpdateUI(character, talk, std::move(done)); },
            std::move(end));
}

void UIEpisodeScript::UpdateSehuiSelect(const VN_TALKBOX_DATA& talk, VNEndCallback end) {
  EnableDirection = true;
  AddBubble([&](UIEpisodeScriptSlot& slot, VNEndCallback done) { slot.UpdateSehuiSelect(talk, std::move(done)); },
            std::move(end));
}

void UIEpisodeScript::AddBubble(const std::function<void(UIEpisodeScriptSlot&, VNEndCallback)>& present,
                                VNEndCallback end) {
  UIEpisodeScriptSlot* slot = NewSlot();
  // The callback still runs without a bubble, otherwise the story would wait for a line that can't
  // finish.
  if (slot == nullptr) {
    EnableDirection = false;
    if (end) end();
    return;
  }
  // Set before presenting, so that a callback firing at once clears it and isn't overwritten
  // afterwards.
  m_CurrentScriptSlot = slot;
  m_List.push_back(slot);
  engine::Ref<UIEpisodeScript> self(this);
  present(*slot, [self, end = std::move(end)] {
    // The state is cleared before `end` runs, because `end` may add the next bubble straight away
    // and clearing later would wipe that one out. If the view is gone, `end` runs all the same.
    if (self) {
      self->m_CurrentScriptSlot = nullptr;
      self->EnableDirection = false;
    }
    if (end) end();
  });
  // A first stacking; the bubble asks for another through Notify once its text is measured.
  UpdatePosition();
}

void UIEpisodeScript::UpdatePosition() {
  // Stacks upward from the newest bubble. Heights of 60, 80 and 100 from oldest to newest put the
  // newest at 0, the next at 100 and the oldest at 180; with the choices open each sits 200
  // higher.
  float sum = m_bSelectLayout ? kSCROLL_SIZE_TO_BE_MOVED_Y : 0;
  for (auto it = m_List.rbegin(); it != m_List.rend(); ++it) {
    (*it)->transform().localPosition = {0, sum, 0};
    sum += (*it)->Height();
  }
  // The newest bubble in view: the column's bottom at the region's bottom once it overflows.
  if (m_ScrollView != nullptr) m_ScrollView->SetDragAmount(0, 1);
}

void UIEpisodeScript::ShowSelect(bool show) {
  // The changes below are relative, so showing or hiding twice in a row would shift everything
  // twice.
  if (show == m_bSelectLayout) return;
  m_bSelectLayout = show;
  const float sign = show ? 1.0F : -1.0F;
  if (m_SpriteOfCommentBG != nullptr) {
    m_SpriteOfCommentBG->height = show ? kCOMMENT_BG_SELECT_HEIGHT : kCOMMENT_BG_DEFAULT_HEIGHT;
  }
  if (m_ScrollView != nullptr) {
    if (engine::UIPanel* panel = m_ScrollView->panel()) {
      // Shrinking by 200 and moving the centre up by 100 raises the bottom edge and leaves the top
      // in place: a region from -500 to 500 becomes one from -300 to 500.
      panel->clipSize.y -= sign * kSCROLL_SIZE_TO_BE_MOVED_Y;
      panel->clipOffset.y += sign * kSCROLL_SIZE_TO_BE_MOVED_Y / 2;
    }
  }
  for (UIEpisodeScriptSlot* slot : m_List) slot->transform().localPosition.y += sign * kSCROLL_SIZE_TO_BE_MOVED_Y;
  // The newest line stays in view above the choices.
  if (m_ScrollView != nullptr) m_ScrollView->SetDragAmount(0, 1);
}

void UIEpisodeScript::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::ShowSelect:
      ShowSelect(true);
      break;
    case kNOTIFY::HideSelect:
      ShowSelect(false);
      break;
    case kNOTIFY::End:
      EnableDirection = false;
      if (m_FinishButton != nullptr) m_FinishButton->SetActive(true);
      break;
    case kNOTIFY::Pause:
    case kNOTIFY::Resume:
      if (m_CurrentScriptSlot != nullptr) m_CurrentScriptSlot->SetPause(*c == kNOTIFY::Pause);
      break;
    case kNOTIFY::UpdatePosition:
      UpdatePosition();
      break;
  }
}

void UIEpisodeScript::FinishDirection() {
  if (m_CurrentScriptSlot != nullptr) m_CurrentScriptSlot->FinishDirection();
}

void UIEpisodeScript::OnTouchEnd() {
  // Stays set until the fade's callback has cleared the view, so repeated presses end the episode
  // once.
  if (m_bEnding) return;
  m_bEnding = true;
  SoundManager& sound = SoundManager::Instance();
  sound.StopBGM();
  sound.StopEffect();
  sound.StopVoice();
  EpisodeManager::Instance().DisposeState();
  engine::Ref<UIEpisodeScript> self(this);
  auto done = [self] {
    if (self) {
      self->Clear();
      self->m_bEnding = false;
    }
    // The director may no longer exist when the fade calls back, so it is looked up again and
    // tested.
    if (EpisodeManager* director = EpisodeManager::Existing()) director->Hide();
  };
  // If no fade can be pushed, the clean-up runs at once.
  if (GameManager::Instance().Push<UIFade>(Constants::kPREFAB_UI_FADE, done) == nullptr) done();
}

void UIEpisodeScript::Clear() {
  m_CurrentScriptSlot = nullptr;
  const std::vector<UIEpisodeScriptSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UIEpisodeScriptSlot* slot : slots) slot->DisposeObject();
  // Choices still open belong to the episode being left and are dismissed with it.
  if (UIEpisodeSelect* select = GameManager::Instance().GetObject<UIEpisodeSelect>();
      select != nullptr && select->gameObject().activeSelf()) {
    select->Notify(UIEpisodeSelect::kNOTIFY::Dispose);
  }
  // Restores the full scroll region if the choices were open, and does nothing otherwise. The list
  // is already empty, so no bubble is shifted.
  ShowSelect(false);
  EnableDirection = false;
  Hide();
}

void UIEpisodeScript::DisposeObject() {
  Clear();
  UIBaseScript::DisposeObject();
}

}  // namespace Vantor
