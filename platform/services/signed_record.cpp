#include "platform/services/signed_record.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/services/jwt.h"

namespace engine::signed_record {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CtxPtr = std::unique_ptr<EVP_MD_CTX, CtxFree>;

using SharedKey = std::shared_ptr<EVP_PKEY>;

SharedKey ParseKey(std::string_view pem, bool private_half) {
  if (pem.empty()) return nullptr;
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return nullptr;
  EVP_PKEY* key = private_half ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                               : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (key == nullptr) return nullptr;
  return SharedKey(key, KeyFree{});
}

// OpenSSL 3 takes about a millisecond to decode a PEM key, many times the cost of the signature
// itself, and a service or a server signs and checks with a handful of keys over and over: each
// is decoded once. A key is only read once made, which OpenSSL allows from several threads.
SharedKey ReadKey(std::string_view pem, bool private_half) {
  static std::mutex mutex;
  static std::map<std::pair<bool, std::string>, SharedKey> keys;
  constexpr std::size_t kMostKeys = 64;
  std::pair<bool, std::string> name{private_half, std::string(pem)};
  {
    const std::lock_guard lock(mutex);
    if (const auto it = keys.find(name); it != keys.end()) return it->second;
  }
  SharedKey key = ParseKey(pem, private_half);
  if (!key) return nullptr;  // text that is no key is not kept
  const std::lock_guard lock(mutex);
  if (keys.size() >= kMostKeys) keys.clear();
  keys.emplace(std::move(name), key);
  return key;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

bool IsKey(std::string_view pem, bool private_half) { return ReadKey(pem, private_half) != nullptr; }

std::optional<KeyPair> NewKeyPair() {
  EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (raw == nullptr) return std::nullopt;
  const KeyPtr key(raw);
  const auto pem = [&](bool private_half) -> std::optional<std::string> {
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio == nullptr) return std::nullopt;
    const int ok = private_half ? PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr)
                                : PEM_write_bio_PUBKEY(bio, key.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::optional<std::string> out;
    if (ok == 1 && size > 0) out = std::string(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
  };
  auto private_pem = pem(true);
  auto public_pem = pem(false);
  if (!private_pem || !public_pem) return std::nullopt;
  return KeyPair{std::move(*private_pem), std::move(*public_pem)};
}

std::optional<nlohmann::json> Sign(const nlohmann::json& body, std::string_view private_key_pem) {
  const std::string payload = body.dump();
  const SharedKey key = ReadKey(private_key_pem, true);
  const CtxPtr ctx(EVP_MD_CTX_new());
  // Ed25519 signs the message itself: no digest is named.
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
  std::size_t size = 0;
  if (EVP_DigestSign(ctx.get(), nullptr, &size, Bytes(payload), payload.size()) != 1) return std::nullopt;
  std::string signature(size, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, Bytes(payload),
                     payload.size()) != 1)
    return std::nullopt;
  signature.resize(size);
  return nlohmann::json{{"Payload", jwt::Base64UrlEncode(payload)}, {"Signature", jwt::Base64UrlEncode(signature)}};
}

std::optional<nlohmann::json> Verify(std::string_view record, std::string_view public_key_pem) {
  const nlohmann::json doc = nlohmann::json::parse(record, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto p = doc.find("Payload");
  const auto s = doc.find("Signature");
  if (p == doc.end() || s == doc.end() || !p->is_string() || !s->is_string()) return std::nullopt;
  const auto payload = jwt::Base64UrlDecode(p->get_ref<const std::string&>());
  const auto signature = jwt::Base64UrlDecode(s->get_ref<const std::string&>());
  const SharedKey key = ReadKey(public_key_pem, false);
  const CtxPtr ctx(EVP_MD_CTX_new());
  if (!payload || !signature || !key || !ctx) return std::nullopt;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestVerify(ctx.get(), Bytes(*signature), signature->size(), Bytes(*payload), payload->size()) != 1)
    return std::nullopt;
  nlohmann::json body = nlohmann::json::parse(*payload, nullptr, false);
  if (!body.is_object()) return std::nullopt;
  return body;
}

}  // namespace engine::signed_record
