#pragma once
// ID tokens (signed JWTs with the identity service's standard claims) and refresh tokens (random,
// stored only as their SHA-256).

#include <string>

#include "server/config.h"

namespace backend {

inline constexpr long long kIdTokenSeconds = 3600;
// The identity service's own limit on a user id.
inline constexpr std::size_t kMaxUidBytes = 128;

class Tokens {
 public:
  Tokens(std::string signing_key, std::string project, Clock clock);

  // `auth_time_s` is when the user signed in; 0 means now.
  [[nodiscard]] std::string MintIdToken(const std::string& uid, const std::string& provider,
                                        long long auth_time_s = 0) const;

  enum class Check { kOk, kBad, kExpired };
  struct Claims {
    std::string uid;
    std::string provider;
  };
  Check Verify(const std::string& token, Claims& out) const;

  static std::string NewRefreshToken();
  static std::string Hash(const std::string& token);  // hex SHA-256

  [[nodiscard]] const Clock& clock() const { return clock_; }
  [[nodiscard]] const std::string& project() const { return project_; }

 private:
  std::string key_;
  std::string project_;
  Clock clock_;
};

}  // namespace backend
