/*
 * Puts up the popups that lead a player on when the saved progress could not be loaded. Offer
 * reads the trouble FirebaseManager recorded and picks the question; the choices other than
 * quitting lead to Recover, which asks again while trouble remains and otherwise lets the caller
 * go on. Starting over passes through WarnStartOver, whose refusal leads back to Offer. The
 * caller's `resume` travels inside the button callbacks from one popup to the next.
 */
#include "client/net/local_data_recovery.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>
#include <vector>

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/net/firebase_manager.h"
#include "client/net/title_hooks.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

using Kind = engine::EmbeddedStartError::Kind;
using engine::EmbeddedRecovery;

UIBasePopup* Popup() { return GameManager::Instance().GetObject<UIBasePopup>(); }

// The local text with {0}, {1}... filled in.
std::string Text(int code, const std::vector<std::string>& args = {}) {
  std::string text = UIBasePopup::GetText(code, false);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // Only the first occurrence of each mark is replaced, and a mark the text lacks is skipped.
    // With args {file, time}, "{0}" becomes the file and "{1}" the time.
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), args[i]);
  }
  return text;
}

void Recover(EmbeddedRecovery how, const std::function<void()>& resume, const std::string& copy_time);

void WarnStartOver(const std::function<void()>& resume) {
  UIBasePopup* popup = Popup();
  if (popup == nullptr) return;
  popup->UpdateYesButton(LocalDataRecovery::kTEXT_START_OVER, false,
                         [resume] { Recover(EmbeddedRecovery::kStartOver, resume, {}); });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, [resume] {
    // Back to the first question: nothing has been given up yet.
    LocalDataRecovery::Offer(resume);
  });
  popup->UpdateUI(LocalDataRecovery::kTEXT_START_OVER_WARNING, false);
}

void Recover(EmbeddedRecovery how, const std::function<void()>& resume, const std::string& copy_time) {
  FirebaseManager::Instance().RecoverLocalData(how, [how, resume, copy_time](bool ok) {
    // Offer is evaluated first: if it puts up a question, that question now carries `resume`. Only
    // when it returns false does `resume` run here, so the caller does not go on while a popup
    // awaits an answer.
    if (!ok) {
      // Still damaged (a copy no better), or some other failure that the usual path reports.
      if (!LocalDataRecovery::Offer(resume) && resume) resume();
      return;
    }
    engine::LogInfo("the saved progress was {}", how == EmbeddedRecovery::kRestoreLastGood
                                                     ? "restored from its last good copy"
                                                     : "started over");
    // Only a restore is announced, as its text carries the copy's time. A fresh start, or a
    // restore with no popup to show it in, runs `resume` at once.
    UIBasePopup* popup = how == EmbeddedRecovery::kRestoreLastGood ? Popup() : nullptr;
    if (popup == nullptr) {
      if (resume) resume();
      return;
    }
    popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, [resume] {
      if (resume) resume();
    });
    popup->UpdateUI(Text(LocalDataRecovery::kTEXT_RESTORED, {copy_time}));
  });
}

}  // namespace

std::string LocalDataRecovery::TimeText(std::int64_t epoch_ms) {
  // The integer division drops the milliseconds: 1999 becomes second 1.
  const std::time_t t = static_cast<std::time_t>(epoch_ms / 1000);
  return fmt::format("{:%Y-%m-%d %H:%M}", fmt::localtime(t));
}

bool LocalDataRecovery::Offer(std::function<void()> resume) {
  if (!FirebaseManager::HasInstance()) return false;
  const auto& trouble = FirebaseManager::Instance().LocalDataTrouble();
  UIBasePopup* popup = Popup();
  if (!trouble || popup == nullptr) return false;
  const std::string file = trouble->file.string();
  // Tested before the copy, so a file that could not be read gets no restore or start-over button
  // even when a copy exists.
  if (trouble->kind == Kind::kUnreadable) {
    popup->UpdateConfirmButton(kTEXT_TRY_AGAIN, false,
                               [resume] { Recover(EmbeddedRecovery::kNone, resume, {}); });
    popup->UpdateUI(Text(kTEXT_UNREADABLE, {file}));
    return true;
  }
  if (trouble->last_good_ms) {
    // Formatted once and captured as text, so the confirmation after the restore names the same
    // moment as the question.
    const std::string copy_time = TimeText(*trouble->last_good_ms);
    popup->UpdateYesButton(kTEXT_RESTORE, false, [resume, copy_time] {
      Recover(EmbeddedRecovery::kRestoreLastGood, resume, copy_time);
    });
    popup->UpdateNoButton(kTEXT_START_OVER, false, [resume] { WarnStartOver(resume); });
    popup->UpdateUI(Text(kTEXT_DAMAGED_WITH_COPY, {file, copy_time}));
    return true;
  }
  popup->UpdateYesButton(kTEXT_START_OVER, false, [resume] { WarnStartOver(resume); });
  // Quitting drops `resume` without running it.
  popup->UpdateNoButton(kTEXT_QUIT, false, [] { QuitApp(); });
  popup->UpdateUI(Text(kTEXT_DAMAGED_WITHOUT_COPY, {file}));
  return true;
}

}  // namespace Vantor
