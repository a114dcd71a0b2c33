/*
 * Fills a list of pooled choice buttons, reveals them in a coroutine and hands the pick on to the
 * chat. UpdateUI returns what an earlier list left, stacks the new buttons and starts the reveal.
 * A pick arrives in OnSelect, which closes the list through Notify and Hide, then gives the chat
 * the reply and a callback that selects the branch. Hide, DisposeObject and a new UpdateUI share
 * ReturnChoices, so the reveal task is stopped before its buttons go back.
 */
#include "client/screens/hub/ui_episode_select.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/screens/hub/ui_episode_script.h"
#include "client/story/episode_manager.h"
#include "client/vn/ui_select_slot.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIEpisodeSelect, "UIEpisodeSelect")

namespace Vantor {

void UIEpisodeSelect::Initialization() {
  UIBaseSelect::Initialization();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasType<UISelectText>()) pools.Create<UISelectText>(Constants::kPREFAB_UI_SELECT_TEXT, 1);
}

void UIEpisodeSelect::UpdateUI(int /*selectCode*/, const VNSelectList& choices) {
  Show();
  ReturnChoices();
  EpisodeManager* director = EpisodeManager::Existing();
  for (const auto& entry : choices) {
    auto* button = PoolManager::Instance().Pop<UISelectText>(CacheTransform());
    if (button == nullptr) continue;
    const std::string text = director != nullptr ? director->GetScript(entry->INDEX_BUTTON) : std::string();
    engine::Ref<UIEpisodeSelect> self(this);
    button->UpdateEpisodeUI(AsSelectData(entry), text, [self](UISelectText& picked) {
      if (self) self->OnSelect(picked);
    });
    button->SetCollider(false);
    // The row comes from the list size before the push: the first button sits at 0, the second at
    // -100, the third at -200.
    button->CacheTransform()->localPosition = {0, -kSELECT_CELL_SIZE * static_cast<float>(m_List.size()), 0};
    m_List.push_back(button);
  }
  m_RevealTask = StartTask([](UIEpisodeSelect* self) -> engine::Task {
    // The loop walks a copy because it suspends between buttons, and m_List is a member that can
    // change meanwhile.
    const std::vector<UISelectText*> buttons = self->m_List;
    for (UISelectText* button : buttons) {
      button->Show();
      co_await engine::Seconds(kSELECT_ANIMATION_DELAY);
    }
    // Polled until no button is animating; an empty list counts as settled at once.
    std::function<bool()> settled = [self] {
      for (UISelectText* button : self->m_List) {
        if (button->IsPlayingAnimation()) return false;
      }
      return true;
    };
    co_await engine::Until(settled);
    for (UISelectText* button : self->m_List) button->SetCollider(true);
    self->m_RevealTask = 0;
  }(this));
  GameManager::Instance().Notify<UIEpisodeScript>(UIEpisodeScript::kNOTIFY::ShowSelect);
}

void UIEpisodeSelect::OnSelect(UISelectText& choice) {
  // Data and text are taken first, because Dispose below gives this very button up through
  // ReturnChoices.
  const std::shared_ptr<SELECT_DATA> data = choice.GetData();
  VN_TALKBOX_DATA reply;
  reply.SCRIPT = choice.Text();
  reply.TEXT_SPEED = 1;
  Notify(kNOTIFY::Dispose);
  auto* script = GameManager::Instance().GetObject<UIEpisodeScript>();
  if (script == nullptr || !data) return;
  const int button = data->INDEX_BUTTON;
  const int dir = data->DIR_INDEX;
  script->UpdateSehuiSelect(reply, [button, dir] {
    if (EpisodeManager* director = EpisodeManager::Existing()) director->SelectIndex(button, dir);
  });
}

void UIEpisodeSelect::Notify(const NotifyCode& code) {
  if (code.To<kNOTIFY>() != kNOTIFY::Dispose) return;
  Hide();
  GameManager::Instance().Notify<UIEpisodeScript>(UIEpisodeScript::kNOTIFY::HideSelect);
}

void UIEpisodeSelect::ReturnChoices() {
  if (m_RevealTask != 0) StopTask(m_RevealTask);
  m_RevealTask = 0;
  // The list is emptied before a button is disposed, so a call back into this class finds nothing
  // to return twice.
  const std::vector<UISelectText*> choices = std::move(m_List);
  m_List.clear();
  for (UISelectText* choice : choices) choice->DisposeObject();
}

void UIEpisodeSelect::Hide() {
  ReturnChoices();
  EnableDirection = false;
  UIBaseSelect::Hide();
}

void UIEpisodeSelect::DisposeObject() {
  ReturnChoices();
  UIBaseSelect::DisposeObject();
}

}  // namespace Vantor
