/*
 * Lists open offerwall tasks in a fixed set of slots and reports the ones the player completes.
 * The presenter pushes the layer and passes on the tasks with two callbacks, one per completed
 * task and one for the closing. The layer works on its own copy of the list, which shrinks as
 * tasks are done.
 */
#include "client/bridges/ui_desktop_offerwall.h"

#include "client/core/game_manager.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIDesktopOfferwall, "UIDesktopOfferwall")

namespace Vantor {

void UIDesktopOfferwall::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIDesktopOfferwall::DisposeObject() {
  m_Complete = nullptr;
  // Reached with a callback only when the layer goes without OnBtnClose; the caller still learns
  // that the wall is gone.
  if (auto closed = std::exchange(m_Closed, nullptr)) closed();
  VtLayer::DisposeObject();
}

void UIDesktopOfferwall::UpdateUI(const std::vector<engine::OfferwallTask>& tasks,
                                  std::function<void(const std::string&)> complete,
                                  std::function<void()> closed) {
  m_Tasks = tasks;
  m_Complete = std::move(complete);
  m_Closed = std::move(closed);
  Refresh();
  Show();
}

void UIDesktopOfferwall::Refresh() {
  // Walks the slots, not the tasks: unused slots are hidden, and tasks beyond the last slot are
  // not drawn.
  for (std::size_t i = 0; i < m_ListOfSlot.size(); ++i) {
    const bool used = i < m_Tasks.size();
    if (m_ListOfSlot[i] != nullptr) m_ListOfSlot[i]->SetActive(used);
    if (used && i < m_ListOfLabel.size() && m_ListOfLabel[i] != nullptr) {
      m_ListOfLabel[i]->SetText(m_Tasks[i].title + "  +" + std::to_string(m_Tasks[i].reward));
    }
  }
}

void UIDesktopOfferwall::OnBtnTask(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= m_Tasks.size()) return;
  // The id is copied because the erase destroys its task. Later tasks move up: with A, B and C,
  // pressing slot 1 removes B and leaves C in slot 1.
  const std::string id = m_Tasks[static_cast<std::size_t>(slot)].id;
  m_Tasks.erase(m_Tasks.begin() + slot);
  if (m_Complete) m_Complete(id);
  Refresh();
}

void UIDesktopOfferwall::OnBtnClose() {
  // Emptied before the Pop, so DisposeObject does not report the closing a second time.
  auto closed = std::exchange(m_Closed, nullptr);
  GameManager::Instance().Pop<UIDesktopOfferwall>();
  if (closed) closed();
}

void DesktopOfferwallPresenter::PresentOfferwall(const std::vector<engine::OfferwallTask>& open,
                                                 std::function<void(const std::string&)> complete,
                                                 std::function<void()> closed) {
  auto& game = GameManager::Instance();
  UIDesktopOfferwall* screen = game.Push<UIDesktopOfferwall>(kPREFAB_OFFERWALL);
  if (screen == nullptr) {
    engine::LogWarning("offerwall: the screen could not be shown");
    if (closed) closed();
    return;
  }
  screen->UpdateUI(open, std::move(complete), std::move(closed));
}

}  // namespace Vantor
