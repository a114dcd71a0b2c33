#pragma once
// The facades' entries in the request channel's hooks (sign-out of the providers' SDKs, the
// banner, achievements and analytics after a merge). Start-up installs them; a test may too.

#include "client/net/network_hooks.h"

namespace Vantor {

void InstallNetworkHooks(NetworkHooks& hooks);

}  // namespace Vantor
