/*
 * Answers requests for absent features with a log line, written once per name, and optionally a
 * popup, either directly or as a ready-made callback.
 */
#include "client/core/not_available.h"

#include <set>

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {
constexpr int kTEXT_CONFIRM = 40001;

bool FirstTime(std::string_view what) {
  static std::set<std::string, std::less<>> logged;
  // emplace reports true only when the name was new, so one call both tests and records it.
  return logged.emplace(what).second;
}
}  // namespace

void LogNotAvailableYet(std::string_view what) {
  if (FirstTime(what)) engine::LogInfo("{} is not in this build yet; skipped", what);
}

void ShowNotAvailableYet(std::string_view what) {
  LogNotAvailableYet(what);
  UIBasePopup* popup =
      GameManager::HasInstance() ? GameManager::Instance().GetObject<UIBasePopup>() : nullptr;
  // Before the popup is pushed, only the log line remains. Unlike the log, the popup appears on
  // every call.
  if (popup == nullptr) return;
  popup->UpdateConfirmButton(kTEXT_CONFIRM, false, {});
  popup->UpdateUI(kTEXT_NOT_AVAILABLE_YET, false);
}

std::function<void()> NotAvailableYet(std::string what) {
  return [what = std::move(what)] { ShowNotAvailableYet(what); };
}

std::function<void()> SkippedForNow(std::string what) {
  return [what = std::move(what)] { LogNotAvailableYet(what); };
}

}  // namespace Vantor
