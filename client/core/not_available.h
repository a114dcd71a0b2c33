#pragma once
// The one answer of a hook whose screen or service is not in this build yet: the player is told so
// with the generic popup (a local text), and the log says which hook it was, once per hook.

#include <functional>
#include <string>
#include <string_view>

namespace Vantor {

// Local text shown for a part of the game that is not in this build.
inline constexpr int kTEXT_NOT_AVAILABLE_YET = 40090;

// Tells the player that `what` is not available yet.
void ShowNotAvailableYet(std::string_view what);
// Logs once per `what` that it was asked for and skipped (for automatic popups and queries).
void LogNotAvailableYet(std::string_view what);

// A handler for a hook of that shape: shows the popup (or, for automatic popups, only logs).
std::function<void()> NotAvailableYet(std::string what);
std::function<void()> SkippedForNow(std::string what);

}  // namespace Vantor
