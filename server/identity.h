#pragma once
// The identity endpoints in the identity toolkit's REST form: anonymous sign-up, federated sign-in
// (and linking, with "idToken"), account lookup, and the secure-token refresh. Answers and errors
// are the protocol's own JSON, so the platform's standard client SDKs work unchanged.

#include <map>
#include <string>

#include "server/providers.h"
#include "server/store.h"
#include "server/tokens.h"

namespace backend {

struct HttpReply {
  int status = 200;
  nlohmann::json body;
};

// {"error": {"code": status, "message": "CODE : detail"}}.
HttpReply IdentityError(int status, const std::string& code, const std::string& detail = {});

class IdentityService {
 public:
  IdentityService(Store& store, const Tokens& tokens, ProviderVerifier* providers);

  // POST accounts:{method} with a JSON body.
  HttpReply Accounts(const std::string& method, const nlohmann::json& body);
  // POST token with grant_type=refresh_token (form or JSON fields).
  HttpReply Refresh(const std::map<std::string, std::string>& fields);

 private:
  HttpReply SignUp(const nlohmann::json& body);
  HttpReply SignInWithIdp(const nlohmann::json& body);
  HttpReply Lookup(const nlohmann::json& body);
  std::string IssueRefreshToken(Transaction& t, const std::string& uid, const std::string& provider);
  std::string NewUid(Transaction& t);

  Store& store_;
  const Tokens& tokens_;
  ProviderVerifier* providers_;
};

}  // namespace backend
