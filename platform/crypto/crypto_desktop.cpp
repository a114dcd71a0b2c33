// OpenSSL's digests, keys and random generator.

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <stdexcept>

#include "platform/crypto/crypto.h"

namespace engine::crypto {
namespace {

// Returns the raw digest bytes, or an empty string when OpenSSL refuses; Md5 relies on that to
// report none.
std::string Digest(const EVP_MD* md, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1) return {};
  return {reinterpret_cast<const char*>(out.data()), size};
}

std::string Hmac(const EVP_MD* md, std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out.data(), &length);
  // The array is sized for the largest digest, and length says how much of it this one filled: 32
  // bytes for SHA-256, 20 for SHA-1.
  return {reinterpret_cast<const char*>(out.data()), length};
}

// Lets smart pointers release OpenSSL keys; it serves both the unique KeyPtr and the shared keys
// of the cache.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CtxPtr = std::unique_ptr<EVP_MD_CTX, CtxFree>;

using SharedKey = std::shared_ptr<EVP_PKEY>;

SharedKey ParseKey(const std::string& pem, bool isPrivate) {
  if (pem.empty()) return nullptr;
  // The BIO reads straight from pem without copying, so pem must stay alive until BIO_free; the
  // parsed key is independent of both.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return nullptr;
  EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                            : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (key == nullptr) return nullptr;
  return SharedKey(key, KeyFree{});
}

// OpenSSL 3 takes about a millisecond to decode a PEM key, many times the cost of the signature
// itself, and a service or a server signs and checks with a handful of keys over and over: each
// is decoded once. A key is only read once made, which OpenSSL allows from several threads.
SharedKey ReadKey(const std::string& pem, bool isPrivate) {
  static std::mutex mutex;
  static std::map<std::pair<bool, std::string>, SharedKey> keys;
  constexpr std::size_t kMostKeys = 64;
  // The kind is part of the lookup, so a private key's text asked for as a public key does not hit
  // the private entry.
  std::pair<bool, std::string> name{isPrivate, pem};
  {
    const std::lock_guard lock(mutex);
    if (const auto it = keys.find(name); it != keys.end()) return it->second;
  }
  // Decoding runs outside the lock, so a slow parse does not hold up threads whose keys are
  // already there. Two threads may decode the same text at once; emplace then keeps the first key,
  // and the second caller still uses its own.
  SharedKey key = ParseKey(pem, isPrivate);
  if (!key) return nullptr;  // text that is no key is not kept
  const std::lock_guard lock(mutex);
  // A full cache is emptied whole to bound its size. Keys in use survive, because each caller
  // holds a shared pointer of its own.
  if (keys.size() >= kMostKeys) keys.clear();
  keys.emplace(std::move(name), key);
  return key;
}

}  // namespace

std::string Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }
std::string HmacSha256(std::string_view key, std::string_view data) { return Hmac(EVP_sha256(), key, data); }
std::string HmacSha1(std::string_view key, std::string_view data) { return Hmac(EVP_sha1(), key, data); }

std::optional<std::string> Md5(std::string_view data) {
  std::string digest = Digest(EVP_md5(), data);
  // A real MD5 digest has 16 bytes, so an empty one can only mean failure.
  if (digest.empty()) return std::nullopt;
  return digest;
}

struct Sha256Stream::State {
  EVP_MD_CTX* ctx = nullptr;
};

Sha256Stream::Sha256Stream() : state_(new State{EVP_MD_CTX_new()}) {
  if (state_->ctx == nullptr || EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr) != 1) {
    // A throwing constructor gets no destructor call, so both allocations are released here.
    // EVP_MD_CTX_free accepts null, which covers a failed EVP_MD_CTX_new.
    EVP_MD_CTX_free(state_->ctx);
    delete state_;
    throw std::runtime_error("SHA-256 is not available");
  }
}

Sha256Stream::~Sha256Stream() {
  EVP_MD_CTX_free(state_->ctx);
  delete state_;
}

void Sha256Stream::Add(std::span<const std::uint8_t> data) {
  // An empty span may carry a null pointer and would not change the digest, so it is skipped.
  if (!data.empty()) EVP_DigestUpdate(state_->ctx, data.data(), data.size());
}

std::string Sha256Stream::Finish() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // This closes the context; it cannot take more data or be finished again without a new init.
  EVP_DigestFinal_ex(state_->ctx, digest.data(), &length);
  return {reinterpret_cast<const char*>(digest.data()), length};
}

std::optional<std::string> SignPem(const std::string& privateKeyPem, std::string_view data) {
  const SharedKey key = ReadKey(privateKeyPem, true);
  const CtxPtr ctx(EVP_MD_CTX_new());
  // The digest argument is null because Ed25519 does its own hashing and OpenSSL accepts no
  // separate digest for it.
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return std::nullopt;
  std::size_t size = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // With no output buffer, this call only reports the room a signature needs; the second call
  // signs.
  if (EVP_DigestSign(ctx.get(), nullptr, &size, bytes, data.size()) != 1) return std::nullopt;
  std::string signature(size, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                     data.size()) != 1)
    return std::nullopt;
  // The second call sets size to the bytes really written, which may be fewer than the room asked
  // for.
  signature.resize(size);
  return signature;
}

bool PrivateKeyReads(const std::string& privateKeyPem) { return ReadKey(privateKeyPem, true) != nullptr; }
bool PublicKeyReads(const std::string& publicKeyPem) { return ReadKey(publicKeyPem, false) != nullptr; }

std::optional<KeyPairPem> NewKeyPairPem() {
  EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (raw == nullptr) return std::nullopt;
  const KeyPtr key(raw);
  // Writes one half of the pair as PEM text through a memory BIO; none when either the BIO or the
  // writing fails.
  const auto pem = [&](bool isPrivate) -> std::optional<std::string> {
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio == nullptr) return std::nullopt;
    const int ok = isPrivate ? PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr)
                             : PEM_write_bio_PUBKEY(bio, key.get());
    char* data = nullptr;
    // data points into the BIO's own memory, so the text must be copied before BIO_free.
    const long size = BIO_get_mem_data(bio, &data);
    std::optional<std::string> out;
    if (ok == 1 && size > 0) out = std::string(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
  };
  auto privatePem = pem(true);
  auto publicPem = pem(false);
  // Both halves or nothing: a caller never gets a pair with one text empty.
  if (!privatePem || !publicPem) return std::nullopt;
  return KeyPairPem{std::move(*privatePem), std::move(*publicPem)};
}

bool EqualInConstantTime(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same count from both sides, so the sizes must be equal before it runs.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool VerifyPem(const std::string& publicKeyPem, std::string_view data, std::string_view signature) {
  const SharedKey key = ReadKey(publicKeyPem, false);
  const CtxPtr ctx(EVP_MD_CTX_new());
  if (!key || !ctx) return false;
  // OpenSSL answers 1 for a match, 0 for a mismatch and may give a negative value on an error, so
  // only a comparison with 1 is right; a plain truth test would accept errors.
  return EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                          data.size()) == 1;
}

std::string Base64Encode(std::string_view bytes) {
  // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a closing NUL
  // that needs the extra byte. For 4 bytes that is 4 * 2 + 1 = 9, and n is 8, so the resize drops
  // the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty()) return std::string();
  // EVP_DecodeBlock accepts no missing padding; a length that is no multiple of 4 is damaged.
  if (text.size() % 4 != 0) return std::nullopt;
  // Four characters hold at most 3 bytes, so 8 characters need room for 6.
  std::string out(text.size() / 4 * 3, '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // The decoder counts padding as zero bytes; drop them.
  std::size_t size = static_cast<std::size_t>(n);
  // "TWE=" decodes to 3 bytes with a trailing zero, and taking off 1 leaves "Ma"; "TQ==" loses 2
  // and leaves "M".
  if (text.ends_with("==")) {
    size -= 2;
  } else if (text.ends_with('=')) {
    size -= 1;
  }
  out.resize(size);
  return out;
}

bool RandomBytes(std::span<std::uint8_t> out) {
  // An empty request succeeds without asking the generator; otherwise only a return of 1 means
  // that the buffer was filled.
  return out.empty() || RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

}  // namespace engine::crypto
