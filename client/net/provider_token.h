#pragma once
// Where a provider sign-in gets its token. On a phone this is the provider's own SDK; on the
// desktop it is the dialog of the provider's test accounts. Either way the identity service
// takes the token as it would a provider's.

#include <functional>
#include <optional>
#include <string>

#include "client/data/game_enums.h"

namespace Vantor {

struct ProviderToken {
  std::string field;  // how the provider names its token in a sign-in ("id_token", ...)
  std::string token;
  std::string extra;  // further form fields, already escaped ("oauth_token_secret=...")
};

class ProviderTokenSource {
 public:
  using Done = std::function<void(std::optional<ProviderToken>)>;
  virtual ~ProviderTokenSource() = default;
  // Asks the player to sign in with the provider; none when they closed the dialog. `done` runs
  // once, on the main thread.
  virtual void Authenticate(kLOGIN_TYPE provider, Done done) = 0;
};

// The identity service's name of a provider ("google.com"); empty for Guest, GameCenter, None.
std::string ProviderId(kLOGIN_TYPE provider);

}  // namespace Vantor
