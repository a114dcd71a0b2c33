#pragma once
// The notice list opens by itself the first time the lobby is on top on each local day, when some
// notice is valid; the day it last opened so is kept in the preference store.

#include <cstdint>
#include <string_view>

namespace Fablemint {

class DailyNotice {
 public:
  static constexpr std::string_view kPREF_KEY = "NoticePopupDT";

  // True when the list has not opened by itself on the local calendar day of `now`.
  [[nodiscard]] static bool IsDue(std::int64_t now);
  static void MarkShown(std::int64_t now);
};

}  // namespace Fablemint
