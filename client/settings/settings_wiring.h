#pragma once
// The settings layer's entries in the hooks of the layers below: the top bar's settings button,
// the lobby's notices, review and quit popups, and the request channel's close of the settings
// after a story reset; and its parts of the start-up. The composition binds them.

#include "client/net/network_hooks.h"
#include "client/screens/hub/hub_hooks.h"

namespace Vantor {

void BindSettingsScreens(HubHooks& hub, NetworkHooks& network);
// The pools of the notice list's slots and of the quit popup's banners.
void CreateNoticeSlotPool();
void CreateQuitBannerPool();
// The notice list opening by itself once a day when the lobby comes on top.
void InstallDailyNotice();
// A first start (no age stored yet) asks the age and ad consent over whatever shows.
void ShowConsentIfNeeded();

}  // namespace Vantor
