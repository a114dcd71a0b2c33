/*
 * Holds the one set of hub hooks and the ways to call them when an entry may be unbound.
 * PushOrExplain and PushShop answer the player, while PushOrSkip only logs, which suits popups
 * nobody asked for. ForEachHook reports which entries are bound.
 */
#include "client/screens/hub/hub_hooks.h"

#include "client/core/not_available.h"

namespace Vantor {

// Callers share this object by reference, so a binding made later is seen by the next call.
HubHooks& GetHubHooks() {
  static HubHooks hooks;
  return hooks;
}

void ForEachHook(const HubHooks& h, const HookVisitor& visit) {
  // The count is worked out from the struct's size, so a new hook stops the build until this
  // number is changed; add its visit line too.
  static_assert(HookCount(sizeof(HubHooks)) == 18, "list every hook of HubHooks here");
  visit({"HubHooks.pushNotice", bool(h.pushNotice)});
  visit({"HubHooks.isNewNotice", bool(h.isNewNotice)});
  visit({"HubHooks.pushMail", bool(h.pushMail)});
  visit({"HubHooks.pushShop", bool(h.pushShop)});
  visit({"HubHooks.pushCharacter", bool(h.pushCharacter)});
  visit({"HubHooks.pushSideStory", bool(h.pushSideStory)});
  visit({"HubHooks.pushOfferwall", bool(h.pushOfferwall)});
  visit({"HubHooks.pushInvestigation", bool(h.pushInvestigation)});
  visit({"HubHooks.pushCaseFile", bool(h.pushCaseFile)});
  visit({"HubHooks.pushConfig", bool(h.pushConfig)});
  visit({"HubHooks.pushEvidence", bool(h.pushEvidence)});
  visit({"HubHooks.notifyEvidence", bool(h.notifyEvidence)});
  visit({"HubHooks.pushRandomRewardAd", bool(h.pushRandomRewardAd)});
  visit({"HubHooks.pushSpecialPackage", bool(h.pushSpecialPackage)});
  visit({"HubHooks.pushReviewPopup", bool(h.pushReviewPopup)});
  visit({"HubHooks.playTutorial", bool(h.playTutorial)});
  visit({"HubHooks.pushQuitPopup", bool(h.pushQuitPopup)});
  visit({"HubHooks.purchasedCount", bool(h.purchasedCount)});
}

void PushOrExplain(const HubHooks::Push& push, std::string_view screen) {
  if (push) {
    push();
  } else {
    ShowNotAvailableYet(screen);
  }
}

void PushShop(bool packageTab) {
  // Has its own check because this hook takes an argument and does not fit Push.
  if (auto& shop = GetHubHooks().pushShop) {
    shop(packageTab);
  } else {
    ShowNotAvailableYet("HubHooks.pushShop");
  }
}

void PushOrSkip(const HubHooks::Push& push, std::string_view what) {
  if (push) {
    push();
  } else {
    LogNotAvailableYet(what);
  }
}

}  // namespace Vantor
