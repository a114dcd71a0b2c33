/*
 * Shows a store product and hands the player's choice back through a one-shot callback. The
 * presenter pushes the dialog and calls Ask, which stores the callback; a button or the back key
 * then goes through Close. m_Answer is emptied before it is called, so an answer is given once
 * whichever way the dialog ends.
 */
#include "client/economy/ui_desktop_store.h"

#include <utility>

#include "client/core/game_manager.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIDesktopStore, "UIDesktopStore")

namespace Vantor {

void UIDesktopStore::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIDesktopStore::DisposeObject() {
  // Still set only if no button has answered; after Close it is empty and nothing is cancelled.
  if (auto answer = std::exchange(m_Answer, nullptr)) answer(engine::StoreDialogAnswer::Cancel);
  VtLayer::DisposeObject();
}

void UIDesktopStore::Ask(const engine::StoreProduct& product,
                         std::function<void(engine::StoreDialogAnswer)> answer) {
  m_Answer = std::move(answer);
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText(product.title);
  if (m_LabelOfPrice != nullptr) m_LabelOfPrice->SetText(product.priceText + " (" + product.currency + ")");
  Show();
}

void UIDesktopStore::Close(engine::StoreDialogAnswer answer) {
  // Taken out before the Pop, so a DisposeObject during it cannot answer Cancel first. A second
  // press finds it empty and returns.
  auto done = std::exchange(m_Answer, nullptr);
  if (!done) return;
  GameManager::Instance().Pop<UIDesktopStore>();
  done(answer);
}

void DesktopStorePresenter::Present(const engine::StoreProduct& product,
                                    std::function<void(engine::StoreDialogAnswer)> answer) {
  UIDesktopStore* dialog = GameManager::Instance().Push<UIDesktopStore>(UIDesktopStore::kPREFAB);
  if (dialog == nullptr) {
    engine::LogError("store: the purchase dialog could not open");
    // The caller still gets an answer when there is no dialog to give one.
    answer(engine::StoreDialogAnswer::Cancel);
    return;
  }
  dialog->Ask(product, std::move(answer));
}

}  // namespace Vantor
