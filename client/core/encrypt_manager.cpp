/*
 * Offers Base64 and MD5 for text. DecryptBase64 is TryDecryptBase64 with failure turned into a
 * warning and empty text, and IsVerifyMD5 recomputes the digest through EncryptMD5, relying on its
 * lower-case output.
 */
#include "client/core/encrypt_manager.h"

#include <cctype>
#include <vector>

#include "platform/crypto/crypto.h"
#include "platform/log/log.h"

namespace Vantor {

std::string EncryptManager::EncryptBase64(std::string_view text) const { return engine::crypto::Base64Encode(text); }

std::optional<std::string> EncryptManager::TryDecryptBase64(std::string_view text) const {
  return engine::crypto::Base64Decode(text);
}

std::string EncryptManager::DecryptBase64(std::string_view text) const {
  auto decoded = TryDecryptBase64(text);
  if (!decoded) {
    engine::LogWarning("text is not Base64 ({} characters)", text.size());
    return {};
  }
  return std::move(*decoded);
}

std::string EncryptManager::EncryptMD5(std::string_view text) const {
  const auto digest = engine::crypto::Md5(text);
  if (!digest) {
    engine::LogError("MD5 is not available");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest->size() * 2);
  for (const unsigned char c : *digest) {
    // The high half of the byte goes first, so 0x0A becomes "0a"; the 16 bytes give 32 digits.
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

bool EncryptManager::IsVerifyMD5(std::string_view text, std::string_view hash) const {
  const std::string digest = EncryptMD5(text);
  // An empty digest means MD5 failed and matches nothing, not even an empty hash. Equal lengths
  // keep the loop's index inside hash.
  if (digest.empty() || hash.size() != digest.size()) return false;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(hash[i])) != digest[i]) return false;
  }
  return true;
}

}  // namespace Vantor
