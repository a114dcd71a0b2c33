#pragma once
// Digests, keyed digests, signatures, Base64 and random bytes: OpenSSL on the desktop, the
// browser's Web Crypto (and its atob, btoa and getRandomValues) in the browser build. Bytes travel
// as std::string.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::crypto {

// Raw digests (32, 32 and 20 bytes).
std::string Sha256(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
std::string HmacSha1(std::string_view key, std::string_view data);
// 16 bytes; none where the platform offers no MD5 (the browser's Web Crypto has none).
std::optional<std::string> Md5(std::string_view data);

// A SHA-256 over data that comes in pieces.
class Sha256Stream {
 public:
  Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;
  ~Sha256Stream();
  void Add(std::span<const std::uint8_t> data);
  std::string Finish();  // once

 private:
  struct State;
  State* state_;
};

// Ed25519 signatures with keys in PEM (PKCS #8 private, SubjectPublicKeyInfo public); none (or
// false) when a key does not read.
std::optional<std::string> SignPem(const std::string& privateKeyPem, std::string_view data);
bool PrivateKeyReads(const std::string& privateKeyPem);
bool PublicKeyReads(const std::string& publicKeyPem);
bool VerifyPem(const std::string& publicKeyPem, std::string_view data, std::string_view signature);

struct KeyPairPem {
  std::string privatePem;
  std::string publicPem;
};
// A fresh Ed25519 key pair; none when the system cannot make one.
std::optional<KeyPairPem> NewKeyPairPem();

// Standard Base64 with padding. Decoding wants a multiple of four characters of the alphabet.
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

// Whether two secrets are equal, in a time that does not tell where they differ.
bool EqualInConstantTime(std::string_view a, std::string_view b);

// Bytes from the system's cryptographic generator; false when it fails.
bool RandomBytes(std::span<std::uint8_t> out);

}  // namespace engine::crypto
