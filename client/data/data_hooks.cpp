/*
 * Reports every data hook by name and whether a function is bound to it, so that a visitor can
 * find the unbound ones. A third argument of true marks hooks that have a default.
 */
#include "client/data/data_hooks.h"

namespace Vantor {

void ForEachHook(const DataHooks& h, const HookVisitor& visit) {
  // The count comes from the struct's size, so adding a hook stops the build until this list is
  // extended.
  static_assert(HookCount(sizeof(DataHooks)) == 11, "list every hook of DataHooks here");
  visit({"DataHooks.setIgnoreAds", bool(h.setIgnoreAds)});
  visit({"DataHooks.hideBanner", bool(h.hideBanner)});
  visit({"DataHooks.clearKnownReceipts", bool(h.clearKnownReceipts)});
  visit({"DataHooks.addKnownReceipt", bool(h.addKnownReceipt)});
  visit({"DataHooks.mailChanged", bool(h.mailChanged)});
  visit({"DataHooks.openShopPackageTab", bool(h.openShopPackageTab)});
  visit({"DataHooks.showShortagePopup", bool(h.showShortagePopup), true});
  visit({"DataHooks.showToast", bool(h.showToast), true});
  visit({"DataHooks.bundleText", bool(h.bundleText), true});
  visit({"DataHooks.currentLanguage", bool(h.currentLanguage), true});
  visit({"DataHooks.serverTime", bool(h.serverTime)});
}

}  // namespace Vantor
