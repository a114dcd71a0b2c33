/*
 * Answers sign-up, sign-in, account lookup and token refresh in the JSON shapes of an identity
 * REST API. Accounts picks the handler by method name; the handlers check their input, do their
 * store work in one transaction and build the reply afterwards from captured variables. Sign-up
 * and provider sign-in hand out an ID token and a refresh token, and Refresh later trades the
 * refresh token for new ID tokens.
 */
#include "server/identity.h"

#include <string>
#include <string_view>

#include "platform/services/jwt.h"
#include "server/claims.h"

namespace backend {

// The status is repeated in the body, and the message joins code and detail: INVALID_PROVIDER_ID
// with detail "provider x" reads "INVALID_PROVIDER_ID : provider x".
HttpReply IdentityError(int status, const std::string& code, const std::string& detail) {
  const std::string message = detail.empty() ? code : code + " : " + detail;
  return {status,
          {{"error",
            {{"code", status},
             {"message", message},
             {"errors", nlohmann::json::array(
                            {{{"message", message}, {"domain", "global"}, {"reason", "invalid"}}})}}}}};
}

// `providers` may be null; signInWithIdp is then refused while the other methods work.
IdentityService::IdentityService(Store& store, const Tokens& tokens, ProviderVerifier* providers)
    : store_(store), tokens_(tokens), providers_(providers) {}

HttpReply IdentityService::Accounts(const std::string& method, const nlohmann::json& body) {
  // The handlers below look up members without testing the type again, so they rely on this check.
  if (!body.is_object()) return IdentityError(400, "INVALID_JSON", "the body is not a JSON object");
  if (method == "signUp") return SignUp(body);
  if (method == "signInWithIdp") return SignInWithIdp(body);
  if (method == "lookup") return Lookup(body);
  return IdentityError(404, "NOT_FOUND", "no method " + method);
}

std::string IdentityService::NewUid(Transaction& t) {
  // 28 letters and digits, as the identity service's own ids: one that began with "-" (base64url
  // has it) was taken for an option by every command that names an account.
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr std::size_t kLength = 28;
  // Draws again while the id is taken. The test runs in the caller's transaction, the same one
  // that then creates the user.
  for (;;) {
    std::string uid;
    while (uid.size() < kLength) {
      // One batch may yield too few characters because some bytes are dropped, so the outer loop
      // fetches more until there are 28.
      const auto hex = engine::jwt::RandomHex(32);
      for (std::size_t i = 0; i < hex.size() && uid.size() < kLength; i += 2) {
        // Only bytes below a whole number of rounds of the alphabet, so every character is as likely.
        const auto byte = static_cast<std::size_t>(std::stoi(hex.substr(i, 2), nullptr, 16));
        // With 62 characters the bound is 256 / 62 * 62 = 248. Byte 247 gives index 61, the last
        // character, and bytes 248 to 255 are dropped; keeping them would make the first eight
        // characters more likely.
        if (byte < 256 / kAlphabet.size() * kAlphabet.size())
          uid.push_back(kAlphabet[byte % kAlphabet.size()]);
      }
    }
    if (!t.LoadUser(uid)) return uid;
  }
}

// Only the token's hash is stored, so the returned text must reach the client: it cannot be read
// back later. The provider is stored beside it for the ID tokens that Refresh mints.
std::string IdentityService::IssueRefreshToken(Transaction& t, const std::string& uid,
                                               const std::string& provider) {
  const auto token = Tokens::NewRefreshToken();
  t.PutRefreshToken(Tokens::Hash(token), uid, provider, tokens_.clock()());
  return token;
}

HttpReply IdentityService::SignUp(const nlohmann::json& body) {
  // Only anonymous accounts: e-mail and password sign-up is not offered.
  if (body.contains("email") || body.contains("password")) {
    return IdentityError(400, "OPERATION_NOT_ALLOWED", "only anonymous sign-up is offered");
  }
  std::string uid, refresh;
  // User and refresh token are written together, so neither exists without the other. Both
  // captured strings are assigned afresh, which lets the work run again.
  store_.Transact([&](Transaction& t) {
    uid = NewUid(t);
    t.CreateUser(uid, tokens_.clock()());
    refresh = IssueRefreshToken(t, uid, "anonymous");
    return true;
  });
  // The ID token is minted after the transaction, once the user it names has been written.
  return {200,
          {{"kind", "identitytoolkit#SignupNewUserResponse"},
           {"idToken", tokens_.MintIdToken(uid, "anonymous")},
           {"refreshToken", refresh},
           {"expiresIn", std::to_string(kIdTokenSeconds)},
           {"localId", uid}}};
}

// Ends in one of three ways: the provider account is linked to the caller's user, signs in the
// user it already belongs to, or gets a new user.
HttpReply IdentityService::SignInWithIdp(const nlohmann::json& body) {
  const auto post_body = ParseForm(StringMember(body, "postBody"));
  const auto provider_it = post_body.find("providerId");
  const std::string provider = provider_it == post_body.end() ? "" : provider_it->second;
  // A missing providerId arrives here as an empty name.
  if (!IsKnownProvider(provider)) return IdentityError(400, "INVALID_PROVIDER_ID", "provider " + provider);
  if (providers_ == nullptr)
    return IdentityError(400, "OPERATION_NOT_ALLOWED", provider + " sign-in is not set up");
  std::string error;
  // Done before the transaction, so a repeated run of the work does not verify the provider's
  // proof again.
  const auto link = providers_->Verify(provider, post_body, error);
  if (!link) return IdentityError(400, error);

  // Linking: the caller's own account takes the provider account.
  std::string link_uid;
  // An absent or empty idToken means a plain sign-in, and `link_uid` stays empty.
  if (body.contains("idToken") && body["idToken"].is_string() &&
      !body["idToken"].get<std::string>().empty()) {
    Tokens::Claims claims;
    // A token that fails refuses the request. Falling back to a plain sign-in could create a
    // second user where the caller meant to link.
    switch (tokens_.Verify(body["idToken"].get<std::string>(), claims)) {
      case Tokens::Check::kOk:
        link_uid = claims.uid;
        break;
      case Tokens::Check::kExpired:
        return IdentityError(400, "TOKEN_EXPIRED");
      case Tokens::Check::kBad:
        return IdentityError(400, "INVALID_ID_TOKEN");
    }
  }

  std::string uid, refresh;
  bool is_new = false;
  std::string failure;
  const auto now = tokens_.clock()();
  store_.Transact([&](Transaction& t) {
    // The work may run again; it starts afresh each time.
    is_new = false;
    failure.clear();
    const auto owner = t.FindLink(provider, link->federated_id);
    if (!link_uid.empty()) {
      const auto user = t.LoadUser(link_uid);
      if (!user) {
        failure = "USER_NOT_FOUND";
        return false;
      }
      // A provider account belongs to one user, so linking does not move it away from its present
      // owner.
      if (owner && *owner != link_uid) {
        failure = "FEDERATED_USER_ID_ALREADY_LINKED";
        return false;
      }
      // A user holds at most one account of a provider. Finding the same federated id is no
      // conflict, so repeating a link succeeds.
      for (const auto& l : user->links) {
        if (l.provider == provider && l.federated_id != link->federated_id) {
          failure = "PROVIDER_ALREADY_LINKED";
          return false;
        }
      }
      // An owner found at this point is `link_uid` itself, and the link is already there.
      if (!owner) t.AddLink(link_uid, *link);
      uid = link_uid;
    } else if (owner) {
      uid = *owner;
    } else {
      uid = NewUid(t);
      t.CreateUser(uid, now);
      t.AddLink(uid, *link);
      is_new = true;
    }
    // Reached by all three cases, so linking also counts as a login.
    t.TouchUser(uid, now);
    refresh = IssueRefreshToken(t, uid, provider);
    return true;
  });
  // The lambda can only return a bool, so the reason for a refusal comes out through `failure`.
  if (!failure.empty()) return IdentityError(400, failure);
  return {200,
          {{"kind", "identitytoolkit#VerifyAssertionResponse"},
           {"federatedId", link->federated_id},
           {"providerId", provider},
           {"localId", uid},
           {"email", link->email},
           {"displayName", link->display_name},
           {"isNewUser", is_new},
           {"idToken", tokens_.MintIdToken(uid, provider)},
           {"refreshToken", refresh},
           {"expiresIn", std::to_string(kIdTokenSeconds)}}};
}

HttpReply IdentityService::Lookup(const nlohmann::json& body) {
  Tokens::Claims claims;
  const auto token = StringMember(body, "idToken");
  switch (tokens_.Verify(token, claims)) {
    case Tokens::Check::kOk:
      break;
    case Tokens::Check::kExpired:
      return IdentityError(400, "TOKEN_EXPIRED");
    case Tokens::Check::kBad:
      return IdentityError(400, "INVALID_ID_TOKEN");
  }
  std::optional<IdentityUser> user;
  store_.Transact([&](Transaction& t) {
    // Links and times come from the store, so the reply shows links made after the token was
    // minted.
    user = t.LoadUser(claims.uid);
    return true;
  });
  // A token can still verify when the store holds no such user.
  if (!user) return IdentityError(400, "USER_NOT_FOUND");
  // Started as an array so that a user without links gets [] and not null.
  nlohmann::json infos = nlohmann::json::array();
  for (const auto& l : user->links) {
    infos.push_back({{"providerId", l.provider},
                     {"federatedId", l.federated_id},
                     {"rawId", l.federated_id},
                     {"email", l.email},
                     {"displayName", l.display_name}});
  }
  return {200,
          {{"kind", "identitytoolkit#GetAccountInfoResponse"},
           {"users", nlohmann::json::array({{{"localId", user->uid},
                                             {"providerUserInfo", infos},
                                             {"createdAt", std::to_string(user->created_ms)},
                                             {"lastLoginAt", std::to_string(user->last_login_ms)}}})}}};
}

HttpReply IdentityService::Refresh(const std::map<std::string, std::string>& fields) {
  const auto grant = fields.find("grant_type");
  if (grant == fields.end() || grant->second != "refresh_token") {
    return IdentityError(400, "INVALID_GRANT_TYPE");
  }
  const auto token_it = fields.find("refresh_token");
  if (token_it == fields.end() || token_it->second.empty())
    return IdentityError(400, "MISSING_REFRESH_TOKEN");
  std::optional<Transaction::RefreshGrant> found;
  bool user_exists = false;
  store_.Transact([&](Transaction& t) {
    found = t.FindRefreshToken(Tokens::Hash(token_it->second));
    // Testing `found` first keeps an unknown token from being dereferenced; the two failures are
    // told apart below.
    user_exists = found && t.LoadUser(found->uid).has_value();
    return true;
  });
  if (!found) return IdentityError(400, "INVALID_REFRESH_TOKEN");
  if (!user_exists) return IdentityError(400, "USER_NOT_FOUND");
  // The sign-in time is passed on in whole seconds, so 5999 ms becomes 5, and the new token
  // carries the time of the sign-in, not of this refresh.
  const auto id_token = tokens_.MintIdToken(found->uid, found->provider, found->signed_in_ms / 1000);
  // The client gets the same refresh token back and goes on using it; access_token and id_token
  // hold the same text.
  return {200,
          {{"access_token", id_token},
           {"expires_in", std::to_string(kIdTokenSeconds)},
           {"token_type", "Bearer"},
           {"refresh_token", token_it->second},
           {"id_token", id_token},
           {"user_id", found->uid},
           {"project_id", tokens_.project()}}};
}

}  // namespace backend
