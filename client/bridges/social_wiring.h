#pragma once
// How the bridges meet identity and the title screen. The providers' SDKs (here the desktop's
// Facebook, Twitter and games-services simulators) log in through the test-account dialog, and
// the identity layer's Facebook and Twitter sign-ins take their tokens from VtFacebook and
// VtTwitter, as the game's own flow does; Google and Apple go to the dialog directly, and a Google
// sign-in also signs in to the games services.

#include <optional>

#include "client/net/provider_token.h"
#include "platform/services/social_simulator.h"

namespace Vantor {

class SocialTokenSource : public ProviderTokenSource {
 public:
  void Authenticate(kLOGIN_TYPE provider, Done done) override;
};

// The account a provider token stands for (its subject and name), with the Twitter secret from
// the token's extra fields.
std::optional<engine::SocialAccount> AccountOfToken(const ProviderToken& token);

// Installs the dialog as the SDKs' account picker and SocialTokenSource as identity's.
void WireSocialSignIn();

}  // namespace Vantor
