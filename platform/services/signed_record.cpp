/*
 * Signs a JSON body and checks such records, leaving keys and signatures to the crypto module. The
 * signature covers the exact bytes of the dumped text, and those bytes travel in the record, so
 * Verify never has to reproduce the same serialisation.
 */
#include "platform/services/signed_record.h"

#include <string>

#include "platform/crypto/crypto.h"
#include "platform/services/jwt.h"

namespace engine::signed_record {

bool IsKey(std::string_view pem, bool private_half) {
  const std::string text(pem);
  return private_half ? crypto::PrivateKeyReads(text) : crypto::PublicKeyReads(text);
}

std::optional<KeyPair> NewKeyPair() {
  auto pair = crypto::NewKeyPairPem();
  if (!pair) return std::nullopt;
  return KeyPair{std::move(pair->privatePem), std::move(pair->publicPem)};
}

std::optional<nlohmann::json> Sign(const nlohmann::json& body, std::string_view private_key_pem) {
  const std::string payload = body.dump();
  const auto signature = crypto::SignPem(std::string(private_key_pem), payload);
  if (!signature) return std::nullopt;
  return nlohmann::json{{"Payload", jwt::Base64UrlEncode(payload)}, {"Signature", jwt::Base64UrlEncode(*signature)}};
}

std::optional<nlohmann::json> Verify(std::string_view record, std::string_view public_key_pem) {
  const nlohmann::json doc = nlohmann::json::parse(record, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto p = doc.find("Payload");
  const auto s = doc.find("Signature");
  // get_ref throws on another type, so both fields must be strings before they are read.
  if (p == doc.end() || s == doc.end() || !p->is_string() || !s->is_string()) return std::nullopt;
  const auto payload = jwt::Base64UrlDecode(p->get_ref<const std::string&>());
  const auto signature = jwt::Base64UrlDecode(s->get_ref<const std::string&>());
  // The signature is checked before the payload is parsed, so only text that passed it becomes
  // JSON.
  if (!payload || !signature || !crypto::VerifyPem(std::string(public_key_pem), *payload, *signature))
    return std::nullopt;
  nlohmann::json body = nlohmann::json::parse(*payload, nullptr, false);
  // Sign takes any JSON value, but a signed array or number ends here.
  if (!body.is_object()) return std::nullopt;
  return body;
}

}  // namespace engine::signed_record
