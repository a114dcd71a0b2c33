/*
 * Asks the player how a simulated share should end and passes the choice to the waiting service.
 * Install registers a function that pushes the sheet and opens it with the service's callback;
 * buttons, back key and disposal all answer through that callback, which is emptied before use.
 */
#include "client/bridges/ui_desktop_share.h"

#include "client/core/game_manager.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIDesktopShare, "UIDesktopShare")

namespace Vantor {

void UIDesktopShare::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIDesktopShare::DisposeObject() {
  if (auto done = std::exchange(m_Done, nullptr)) done(engine::ShareChoice::Cancel);
  VtLayer::DisposeObject();
}

void UIDesktopShare::Open(const std::string& service, std::function<void(engine::ShareChoice)> done) {
  if (auto earlier = std::exchange(m_Done, nullptr)) earlier(engine::ShareChoice::Cancel);
  m_Done = std::move(done);
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText("Share to " + service + "?");
}

void UIDesktopShare::Answer(engine::ShareChoice choice) {
  // Taken before the Pop, since DisposeObject would otherwise answer Cancel before the player's
  // choice is delivered.
  auto done = std::exchange(m_Done, nullptr);
  GameManager::Instance().Pop<UIDesktopShare>();
  if (done) done(choice);
}

void UIDesktopShare::Install() {
  engine::SetShareSheet([](const std::string& service, std::function<void(engine::ShareChoice)> done) {
    auto* sheet = GameManager::Instance().Push<UIDesktopShare>(kPREFAB);
    if (sheet == nullptr) {
      engine::LogError("the share sheet could not open; the share is cancelled");
      // Without a sheet nobody could answer, so the waiting service gets its Cancel here.
      done(engine::ShareChoice::Cancel);
      return;
    }
    sheet->Open(service, std::move(done));
  });
}

}  // namespace Vantor
