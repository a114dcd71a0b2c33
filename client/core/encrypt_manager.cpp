#include "client/core/encrypt_manager.h"

#include <openssl/evp.h>

#include <cctype>
#include <vector>

#include "platform/log/log.h"

namespace Vantor {

std::string EncryptManager::EncryptBase64(std::string_view text) const {
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> EncryptManager::TryDecryptBase64(std::string_view text) const {
  if (text.empty()) return std::string();
  // EVP_DecodeBlock accepts no missing padding; a length that is no multiple of 4 is damaged.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // The decoder counts padding as zero bytes; drop them.
  std::size_t size = static_cast<std::size_t>(n);
  if (text.ends_with("==")) {
    size -= 2;
  } else if (text.ends_with('=')) {
    size -= 1;
  }
  out.resize(size);
  return out;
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
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    engine::LogError("MD5 is not available");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

bool EncryptManager::IsVerifyMD5(std::string_view text, std::string_view hash) const {
  const std::string digest = EncryptMD5(text);
  if (digest.empty() || hash.size() != digest.size()) return false;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(hash[i])) != digest[i]) return false;
  }
  return true;
}

}  // namespace Vantor
