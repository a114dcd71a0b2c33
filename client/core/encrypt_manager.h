#pragma once
// EncryptManager: Base64 of UTF-8 text (for stored records) and MD5 digests, both from OpenSSL.

#include <optional>
#include <string>
#include <string_view>

#include "client/core/enum_names.h"
#include "client/core/singleton.h"

namespace Vantor {

class EncryptManager : public SingletonObject<EncryptManager> {
 public:
  VT_MEMBER_ENUM(kTYPE, None, Base64, MD5)

  [[nodiscard]] std::string EncryptBase64(std::string_view text) const;
  // Empty text (and a warning) when `text` is not Base64.
  [[nodiscard]] std::string DecryptBase64(std::string_view text) const;
  // None when `text` is not Base64, so a caller can tell a damaged value from an empty one.
  [[nodiscard]] std::optional<std::string> TryDecryptBase64(std::string_view text) const;
  // 32 lower-case hexadecimal digits.
  [[nodiscard]] std::string EncryptMD5(std::string_view text) const;
  // The digest of `text` equals `hash`, ignoring case.
  [[nodiscard]] bool IsVerifyMD5(std::string_view text, std::string_view hash) const;
};

}  // namespace Vantor
