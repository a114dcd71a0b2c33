/*
 * Lists the entries of NetworkHooks for a visitor, giving each one's name and whether it is bound,
 * without calling any hook.
 */
#include "client/net/network_hooks.h"

namespace Vantor {

void ForEachHook(const NetworkHooks& h, const HookVisitor& visit) {
  // Adding a hook to the struct stops the build here until the number is raised, a reminder to add
  // its visit line too. The check compares only the count, so a wrong name or a member listed
  // twice would still compile.
  static_assert(HookCount(sizeof(NetworkHooks)) == 18, "list every hook of NetworkHooks here");
  // The only entry that passes a third value, in line with the header, which marks this hook as
  // optional.
  visit({"NetworkHooks.providerSignIn", bool(h.providerSignIn), true});
  visit({"NetworkHooks.providerSignOut", bool(h.providerSignOut)});
  visit({"NetworkHooks.disposeActiveUserTracker", bool(h.disposeActiveUserTracker)});
  visit({"NetworkHooks.disposeStore", bool(h.disposeStore)});
  visit({"NetworkHooks.hideBanner", bool(h.hideBanner)});
  visit({"NetworkHooks.destroyStoryDirector", bool(h.destroyStoryDirector)});
  visit({"NetworkHooks.pushTitle", bool(h.pushTitle)});
  visit({"NetworkHooks.closeSettings", bool(h.closeSettings)});
  visit({"NetworkHooks.reportAchievement", bool(h.reportAchievement)});
  visit({"NetworkHooks.completeEndingCount", bool(h.completeEndingCount)});
  visit({"NetworkHooks.storyBadEndingCount", bool(h.storyBadEndingCount)});
  visit({"NetworkHooks.analyticsBuyClothes", bool(h.analyticsBuyClothes)});
  visit({"NetworkHooks.analyticsMultipleRounds", bool(h.analyticsMultipleRounds)});
  visit({"NetworkHooks.analyticsPurchase", bool(h.analyticsPurchase)});
  visit({"NetworkHooks.playEffect", bool(h.playEffect)});
  visit({"NetworkHooks.showMailDetail", bool(h.showMailDetail)});
  visit({"NetworkHooks.playingSideStory", bool(h.playingSideStory)});
  visit({"NetworkHooks.takeAdRewardProof", bool(h.takeAdRewardProof)});
}

}  // namespace Vantor
