#pragma once
// The settings layer's entries in the hooks of the layers below: the top bar's settings button,
// the lobby's notices, review and quit popups, and the request channel's close of the settings
// after a story reset; and the pools of its list rows, made at start-up.

#include "client/net/network_hooks.h"
#include "client/screens/hub/hub_hooks.h"

namespace Vantor {

void InstallSettingsHooks(HubHooks& hub, NetworkHooks& network);
// The notice list opening by itself once a day when the lobby comes on top.
void InstallDailyNotice();
// The notice slot and quit banner pools.
void CreateSettingsPools();
// A first start (no age stored yet) asks the age and ad consent over whatever shows.
void ShowConsentIfNeeded();
// All of the above, for the game once its launch scene stands.
void WireSettingsLayer();

}  // namespace Vantor
