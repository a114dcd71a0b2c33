#pragma once
// VNServices: the requests and services the story screens use, from layers above them (the
// request channel, ads, analytics, achievements, tutorials). Whoever wires those layers installs
// one at start-up. Without one a screen logs and stops: `done` runs only after the backend
// accepted the change, so nothing is ever shown as bought, skipped or renamed that was not;
// `failed` runs when it did not, and the screen returns to where it was for a second try.

#include <functional>
#include <string>

#include "client/core/enum_names.h"
#include "client/vn/select_data.h"

namespace Vantor {

// What a rewarded ad ended with.
VT_ENUM(kAD_RESULT, Rewarded, Skipped, NotLoaded, Failed)

class VNServices {
 public:
  using Done = std::function<void()>;
  virtual ~VNServices() = default;

  virtual void RequestBuySelect(int selectIndex, int itemCode, int qty, Done done, Done failed) = 0;
  virtual void RequestSkip(int sceneNumber, Done done, Done failed) = 0;
  virtual void RequestNickname(const std::string& nick, bool firstInput, Done done, Done failed) = 0;
  // Sent once the first priced image choice has been seen; the backend acts once per account.
  virtual void RequestImageChoiceTutorial() = 0;
  virtual void ShowRewardedAd(std::function<void(kAD_RESULT)> result) = 0;
  virtual void PlayTimeAttackTutorial() = 0;
  // Analytics of a choice: "choice", "purchase", "image_choice", "image_purchase".
  virtual void ReportChoiceEvent(const std::string& name, const SELECT_DATA& choice) = 0;
  virtual void ReportAchievement(const std::string& name) = 0;
  // Pops the item popup when it is registered (the back key during a story).
  virtual void PopItemPopup() = 0;

  static VNServices* Current();
  static void Install(VNServices* services);
  static void Uninstall(VNServices* services);  // only when it is the one installed
  // Current(), or none with a warning naming what needed it.
  static VNServices* Require(const char* what);
};

}  // namespace Vantor
