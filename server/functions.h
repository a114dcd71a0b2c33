#pragma once
// The four callable functions. Each checks the caller before it touches anything: the token's
// user must be the envelope's "UUID", a flagged account answers with the abuse code, and an update
// must carry the account's current session stamp. Answers are JSON text inside the result.

#include <functional>
#include <optional>
#include <string>

#include "server/account_locks.h"
#include "server/config.h"
#include "server/economy/content_tables.h"
#include "server/faults.h"
#include "server/store.h"
#include "server/tokens.h"

namespace backend {

struct CallOutcome {
  // Empty status: success, `text` is the answer. Otherwise a protocol error with `message`.
  std::string status;
  std::string message;
  std::string text;
};

class Functions {
 public:
  Functions(Store& store, const ServerConfig& config, Clock clock);

  // Who may call a function: nobody (no such function), anyone, or a signed-in caller only.
  enum class Access { kNone, kOpen, kSignedIn };
  static Access AccessOf(const std::string& name);

  // How many answers of recent request ids each account keeps.
  static constexpr int kAnswerWindow = 32;

  // `auth` is null when the call carried no valid token. The `faults` setting may fail the call,
  // lose its answer or delay it first.
  CallOutcome Call(const std::string& name, const nlohmann::json& data, const Tokens::Claims* auth);

  // The highest content version folder under content/AOS, 0 when there is none.
  [[nodiscard]] int BundleVersion() const;

 private:
  CallOutcome Dispatch(const std::string& name, const nlohmann::json& data, const Tokens::Claims* auth);
  CallOutcome ServerData();
  CallOutcome GetAll(const nlohmann::json& data, const Tokens::Claims& auth);
  CallOutcome UpdateUserData(const nlohmann::json& data, const Tokens::Claims& auth);
  CallOutcome UpdateActiveDt(const nlohmann::json& data, const Tokens::Claims& auth);
  // The shop entries of `tables`, by product id.
  using ShopLookup = std::function<const economy::ShopRow*(int)>;
  static ShopLookup ShopTables(const std::shared_ptr<const economy::ContentTables>& tables);
  // What outside services proved for an update: the keys the purchases changed, and the clovers
  // an offerwall claim spent of the account's credits.
  struct Proven {
    Json answer = Json::object();
    long long offerwall_clovers = 0;
  };
  // Takes what outside services must prove (purchases, ad rewards) out of `packet` once proven,
  // applying the purchases to `account`, and spends an offerwall claim of the account's credits.
  // The error code of the refusal (logged) when something is not proven.
  std::optional<int> TakeProvenParts(Json& packet, Account& account, const ShopLookup& shops, Transaction& t,
                                     Proven& proven) const;

  Store& store_;
  const ServerConfig& config_;
  Clock clock_;
  AccountLocks accounts_;
  economy::ContentLibrary tables_;
  Faults faults_;
};

}  // namespace backend
