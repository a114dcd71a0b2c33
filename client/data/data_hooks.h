#pragma once
// What the data manager asks of the layers above it. The records live below the screens, the
// store and the ad facade; the game's composition binds each entry to them. An unset notification
// (ads, receipts, mail) is skipped; opening the shop without a handler is logged. The entries
// marked "optional" have a default in the core layer (the generic popup, the toast pool, the text
// table, the language setting) and are set only to replace it, as tests do.

#include <cstdint>
#include <functional>
#include <string>

#include "client/core/hook_list.h"

namespace Vantor {

struct DataHooks {
  // Ad facade: the ignore-ads flag, and hiding the banner once ads are off.
  std::function<void(bool ignore)> setIgnoreAds;
  std::function<void()> hideBanner;
  // Store manager: the list of purchases the server already knows.
  std::function<void()> clearKnownReceipts;
  std::function<void(const std::string& productId, std::int64_t purchaseTime,
                     const std::string& transactionId)>
      addKnownReceipt;
  // The mail box changed: the mail screen refreshes and the lobby shows its new-mail mark.
  std::function<void()> mailChanged;
  // The player chose the shop from a shortage popup: push the shop on its package tab.
  std::function<void()> openShopPackageTab;
  // Optional: the generic popup with a message text code (0 for none), confirm and cancel.
  std::function<void(int textCode, std::function<void()> onConfirm)> showShortagePopup;
  // Optional: a toast with ready text.
  std::function<void(const std::string& text)> showToast;
  // Optional: bundle text by number, for composed messages.
  std::function<std::string(int textCode)> bundleText;
  // Optional: the display language's name ("English"), which picks mail and notice texts.
  std::function<std::string()> currentLanguage;
  // The client's running server clock in epoch milliseconds. Unset: the server's time at its last
  // answer.
  std::function<std::int64_t()> serverTime;
};

void ForEachHook(const DataHooks& hooks, const HookVisitor& visit);

}  // namespace Vantor
