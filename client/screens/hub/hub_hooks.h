#pragma once
// What the lobby and the top bar ask of the screens of layers above this one (notices, mail, shop,
// outfits, side stories, offerwall, case file, evidence board, tutorials, review and quit popups)
// and of the store. The game's composition binds every entry; a screen not in this build is bound to
// the "not available yet" answer (a popup for a button, a log line for an automatic popup).

#include <functional>
#include <string>
#include <string_view>

#include "client/core/hook_list.h"

namespace engine {
class Transform;
}

namespace Vantor {

struct HubHooks {
  using Push = std::function<void()>;

  // Notice list; `onDispose` runs when it closes (the lobby re-reads its badge then).
  std::function<void(std::function<void()> onDispose)> pushNotice;
  // True when the server's notice list holds a notice the player has not seen.
  std::function<bool()> isNewNotice;
  Push pushMail;
  // The shop; with `packageTab` it opens on its package tab.
  std::function<void(bool packageTab)> pushShop;
  Push pushCharacter;
  Push pushSideStory;
  Push pushOfferwall;
  Push pushInvestigation;
  Push pushCaseFile;
  Push pushConfig;
  // The evidence board under `parent` (the lobby's left page), and codes sent to it by name
  // ("HideNew", "RefreshCollider", "CheckNew").
  std::function<void(engine::Transform* parent)> pushEvidence;
  std::function<void(std::string_view code)> notifyEvidence;
  Push pushRandomRewardAd;
  Push pushSpecialPackage;
  Push pushReviewPopup;
  // Starts a tutorial by its name ("MainEpisode", "MainMenu").
  std::function<void(std::string_view name)> playTutorial;
  // The quit popup with the cross-promotion list.
  Push pushQuitPopup;
  // Recorded purchases of a store product.
  std::function<int(int productId)> purchasedCount;
};

HubHooks& GetHubHooks();

void ForEachHook(const HubHooks& hooks, const HookVisitor& visit);

// Runs the push when it is set, else tells the player that `screen` is not available yet.
void PushOrExplain(const HubHooks::Push& push, std::string_view screen);
// The shop, on its package tab when asked.
void PushShop(bool packageTab);
// For the automatic popups: runs the push when it is set, else logs that `what` was skipped.
void PushOrSkip(const HubHooks::Push& push, std::string_view what);

}  // namespace Vantor
