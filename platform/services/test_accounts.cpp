/*
 * Builds a JWT that names a test account as its subject and signs it with the caller's key.
 */
#include "platform/services/test_accounts.h"

#include "platform/services/jwt.h"

namespace engine {

std::string MintTestAccountToken(std::string_view key, std::string_view provider, std::string_view account,
                                 std::string_view display_name, std::int64_t now_s) {
  // JWT times are in seconds: now_s 1000 gives iat 1000 and exp 1600.
  const nlohmann::json claims = {{"iss", kTestAccountIssuer}, {"aud", provider}, {"sub", account},
                                 {"name", display_name},      {"iat", now_s},    {"exp", now_s + 600}};
  return jwt::SignHs256(claims, key);
}

}  // namespace engine
